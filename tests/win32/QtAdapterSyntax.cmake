# Part of the Linux build's tests: compiles each Qt adapter of the Windows backend
# (platform/win32/*Qt.cpp, the code between the program and platform/win32) with the
# MinGW-w64 compiler and the Windows headers, against the host's Qt headers, for syntax only.
# Debian has no Qt built for MinGW, so this is what keeps the adapters the Windows program is
# built from in step with the interfaces they implement. One CTest test per adapter; none
# without the compiler (tests/win32/packages.txt installs it).
#
# Every adapter is checked, also one added later: hence a search, not a list.

find_program(CHENGCHUAN_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++
             DOC "MinGW-w64 C++ compiler for the syntax check of the Windows adapters")
if(NOT CHENGCHUAN_MINGW_CXX)
    message(STATUS "MinGW-w64 not found: the Windows Qt adapters are not syntax-checked")
    return()
endif()

set(adapter_flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror
    -DUNICODE -D_UNICODE -DNOMINMAX -DWIN32_LEAN_AND_MEAN -DQT_NO_KEYWORDS
    -I${PROJECT_SOURCE_DIR})
set(qt_folders)
foreach(qt_module Core Gui Widgets Network)
    get_target_property(qt_includes Qt6::${qt_module} INTERFACE_INCLUDE_DIRECTORIES)
    list(APPEND qt_folders ${qt_includes})
endforeach()
# The XML encodings adapter speaks to libxml2: its headers are the same on both systems.
list(APPEND qt_folders ${LIBXML2_INCLUDE_DIRS})
list(REMOVE_DUPLICATES qt_folders)
foreach(folder IN LISTS qt_folders)
    # Qt's Linux platform definitions are no part of a Windows compile.
    if(NOT folder MATCHES "mkspecs")
        list(APPEND adapter_flags -isystem${folder})
    endif()
endforeach()

file(GLOB adapters CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/win32/*Qt.cpp)
foreach(adapter IN LISTS adapters)
    get_filename_component(adapter_name ${adapter} NAME_WE)
    add_test(NAME win32_adapter_syntax_${adapter_name}
             COMMAND ${CHENGCHUAN_MINGW_CXX} ${adapter_flags} ${adapter})
endforeach()
