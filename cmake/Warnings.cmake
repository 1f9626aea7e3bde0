# Every target of ours builds with -Wall -Wextra; the build is kept warning-free.
# ZENTAKU_WERROR makes any warning fail the build (the presets CI builds turn
# it on), so that a new warning cannot slip through unseen.
option(ZENTAKU_WERROR "Treat compiler warnings in our own targets as errors" OFF)

# Microsoft's compiler reads and writes our UTF-8 sources as UTF-8 (/utf-8:
# source and execution character sets), whatever the system's code page.
function(zentaku_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8 $<$<BOOL:${ZENTAKU_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ZENTAKU_WERROR}>:-Werror>)
  endif()
endfunction()
