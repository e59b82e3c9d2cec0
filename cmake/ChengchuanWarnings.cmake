# The warnings of the project's own targets, shared by the main build and the Windows
# backend's stand-alone test build.
if(NOT TARGET chengchuan_warnings)
    add_library(chengchuan_warnings INTERFACE)
    if(MSVC)
        target_compile_options(chengchuan_warnings INTERFACE /W4 /utf-8)
    else()
        target_compile_options(chengchuan_warnings INTERFACE -Wall -Wextra)
    endif()
endif()
