# Our own code is built hardened: a stack guard in every function with local
# arrays or address-taken locals, and the C++ library's bounds and
# precondition checks. A guard or check that fails ends the process (the crash
# handling then reports it). CEF's and GoogleTest's translation files are built
# as their projects build them.
set(HLVN_HARDENING_OPTIONS -fstack-protector-strong -D_GLIBCXX_ASSERTIONS)
add_compile_options(${HLVN_HARDENING_OPTIONS})
# The stack guard's run-time functions come from GCC's libssp, linked
# statically into each image, so no further DLL ships beside the programs.
link_libraries(-l:libssp.a)

# Takes the hardening off a target of third-party translation files.
function(hlvn_unharden target)
    get_target_property(options ${target} COMPILE_OPTIONS)
    list(REMOVE_ITEM options ${HLVN_HARDENING_OPTIONS})
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
