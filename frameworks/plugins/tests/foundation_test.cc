#include <xenupra/lotrem.h>
#include <gtest/gtest.h>
