#include "editor-test-support.h"
