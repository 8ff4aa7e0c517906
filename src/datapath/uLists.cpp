#include "datapath/uLists.h"
