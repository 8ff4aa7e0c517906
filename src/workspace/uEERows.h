// Every row kind of the property editor, for the page builders of the object kinds.
#pragma once

#include "workspace/uEEChoice.h"
#include "workspace/uEEDialogs.h"
#include "workspace/uEENumbers.h"
#include "workspace/uEEText.h"
#include "workspace/uPropertyEditor.h"
