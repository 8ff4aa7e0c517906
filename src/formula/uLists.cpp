#include "formula/uLists.h"
