// SPDX-License-Identifier: GPL-3.0-or-later
// Every row kind of the property editor, for the page builders of the object kinds.
#pragma once

#include "ui/uEEChoice.h"
#include "ui/uEEDialogs.h"
#include "ui/uEENumbers.h"
#include "ui/uEEText.h"
#include "ui/uEEValues.h"
#include "ui/uPropertyEditor.h"
