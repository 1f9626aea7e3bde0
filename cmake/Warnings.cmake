# Every target of ours builds with -Wall -Wextra; the build is kept warning-free.
function(zentaku_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
endfunction()
