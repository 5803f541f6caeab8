# The addresses the launcher reaches in deployment, as cache variables, and
# the one header that carries them into the code: endpoints.h, written into
# the build tree, which the launcher's libraries and the tests include by
# linking hlvn_endpoints. A test build points them at loopback (the presets
# do so for the statistics endpoint).
set(HLVN_STATISTICS_URL "https://tj.halvane.com/t.gif" CACHE STRING
    "Statistics endpoint: an HTTPS URL whose path is /t.gif")
set(HLVN_PAYMENT_WEB_HOST "http://pay.halvane.com" CACHE STRING
    "Base address of the payment library's web host (plain HTTP, no path); heads the login block list")
set(HLVN_FLASH_HOST "www.flash.cn" CACHE STRING
    "Host of the Flash help and update pages that open in the system browser")

# Each value becomes a C string literal as it is.
foreach(endpoint HLVN_STATISTICS_URL HLVN_PAYMENT_WEB_HOST HLVN_FLASH_HOST)
    if("${${endpoint}}" MATCHES "[\"\\\\\n]")
        message(FATAL_ERROR "${endpoint} (${${endpoint}}) holds a quote, backslash or line break")
    endif()
endforeach()

set(endpoints_dir ${CMAKE_BINARY_DIR}/endpoints)
file(CONFIGURE OUTPUT ${endpoints_dir}/endpoints.h @ONLY CONTENT [[
// The deployment addresses of this build, from its CMake cache (cmake/Endpoints.cmake).
#pragma once

#define HLVN_STATISTICS_URL "@HLVN_STATISTICS_URL@"
#define HLVN_PAYMENT_WEB_HOST "@HLVN_PAYMENT_WEB_HOST@"
#define HLVN_FLASH_HOST "@HLVN_FLASH_HOST@"
]])
add_library(hlvn_endpoints INTERFACE)
target_include_directories(hlvn_endpoints INTERFACE ${endpoints_dir})
