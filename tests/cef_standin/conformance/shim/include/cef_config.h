// CEF's own build generates this header from its build options; a
// distribution built with its defaults leaves it without content.
#pragma once
