#include "test-common.h"
