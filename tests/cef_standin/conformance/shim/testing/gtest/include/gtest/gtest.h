// CEF's GoogleTest glue includes GoogleTest from Chromium's source tree; here
// GoogleTest comes from the system's packages.
#pragma once
#include <gtest/gtest.h>
