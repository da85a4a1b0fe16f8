# How everything in the project is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# The installation finds its libraries beside itself, wherever it is moved.
set(VARUK_APP_DIR ${PROJECT_BINARY_DIR}/app)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

include_directories(${PROJECT_SOURCE_DIR})
add_compile_options(-Wall -Wextra -Werror)
# Everything here runs among threads. The same flag everywhere also lets targets share precompiled headers.
add_compile_options(-pthread)
add_link_options(-pthread)

set(VARUK_SANITIZERS "" CACHE STRING "What to pass to -fsanitize=")
option(VARUK_FUZZ "Build the fuzzing harnesses in place of the tests" OFF)
if(VARUK_SANITIZERS)
    add_compile_options(-Og -g1 -fno-omit-frame-pointer -fsanitize=${VARUK_SANITIZERS} -fno-sanitize-recover=all)
    # A slip of our own aborts where it can be traced back, instead of being logged and got over.
    add_compile_definitions(_GLIBCXX_ASSERTIONS VARUK_ABORT_ON_SLIP)
    add_link_options(-fsanitize=${VARUK_SANITIZERS})
else()
    add_link_options(LINKER:--no-undefined)
    # Each library is resident from its start to the end in every editor, so the installation loads lean:
    # code and data that nothing reaches are left out, the dynamic linker's relative relocations are packed
    # (it reads them all at every start), and a library's calls to its own exported functions bind inside it.
    add_compile_options(-ffunction-sections -fdata-sections)
    # Qt's version tag lives in a section that nothing refers to; asking for the symbol keeps the requirement of
    # the Qt version that the build was made with, so that an older Qt refuses to load the files.
    add_link_options(LINKER:--gc-sections LINKER:--undefined=qt_version_tag LINKER:-z,pack-relative-relocs
                     $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions>)
endif()
if(VARUK_FUZZ)
    # The inputs are edits to valid data, so the operands of comparisons would be costly and of little use.
    add_compile_options(-fno-sanitize-coverage=trace-cmp,stack-depth)
endif()
