# ZENTAKU_SANITIZE builds every target of the tree with AddressSanitizer and
# UndefinedBehaviorSanitizer, without recovery: the first finding ends the
# process with an error, so a test that meets one fails. Programs started by
# tests (zentaku, zentaku-keys, kuwindow-probe) come from the same build and
# are therefore sanitized too. The runtime options and the leak suppressions
# for driver libraries are set by the asan test preset (tools/sanitizers/).
# There every finding, leaks included, exits with 86: the sanitizers' own
# default, 1, is the framework's fatal exit code, which tests expect from
# programs and death tests, so a finding there would pass unnoticed.
option(ZENTAKU_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(ZENTAKU_SANITIZE)
  if(MSVC OR WIN32)
    message(FATAL_ERROR "ZENTAKU_SANITIZE needs a native gcc or clang build")
  endif()
  # float-cast-overflow is not part of "undefined" in gcc: a float too large
  # for the integer it is converted to (a pixel position, a colour) is
  # undefined behaviour all the same.
  set(ZENTAKU_SANITIZE_FLAGS
      -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  # Must come before the add_subdirectory calls: directory-wide options reach
  # only the targets created after them.
  add_compile_options(${ZENTAKU_SANITIZE_FLAGS}
                      # Bounds checks in the standard containers' operator[],
                      # front() and back(), which ASan cannot see inside a
                      # vector's or string's capacity.
                      -D_GLIBCXX_ASSERTIONS)
  add_link_options(${ZENTAKU_SANITIZE_FLAGS})
  # gcc 12's flow warnings see the sanitizer's inserted checks as extra
  # paths and warn falsely inside the standard library: std::function members
  # in <regex> "maybe uninitialized", and a one-character literal assigned to
  # a std::string as an overlapping memcpy of 2^63 bytes (gcc bug 105329).
  # gcc's manual warns of such false positives under sanitizers; the normal
  # build keeps both warnings for our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized -Wno-restrict)
  endif()
endif()
