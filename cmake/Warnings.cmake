# The same warnings for every target of the project.
function(characlock_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wsuggest-override -Woverloaded-virtual)
  if(CHARACLOCK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
