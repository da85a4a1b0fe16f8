# The kinds of target the project is made of.

# Everything that makes up the installation in build/<preset>/app.
add_custom_target(app ALL)

# Makes a program or library part of the installation.
function(varuk_install target)
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${VARUK_APP_DIR}
        RUNTIME_OUTPUT_DIRECTORY ${VARUK_APP_DIR})
    add_dependencies(app ${target})
endfunction()

# varuk_precompile(<target> <kind> [<further headers>...])
#
# Parses the big headers once for a target with enough sources to gain by it. With gcc, the first target
# of a kind and folder options makes the precompiled header and the others reuse it, since one for each
# would take some gigabytes of disk; clang is stricter about flags that differ, so there each has its own.
function(varuk_precompile target kind)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS 5)
        return()
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # Qt's test library gives each program the folders it was made in, which differ and nothing uses.
        target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
        get_directory_property(options COMPILE_OPTIONS)
        string(MD5 key "${kind} ${options}")
        get_property(holder GLOBAL PROPERTY VARUK_PRECOMPILED_${key})
        if(holder)
            target_precompile_headers(${target} REUSE_FROM ${holder})
            return()
        endif()
        set_property(GLOBAL PROPERTY VARUK_PRECOMPILED_${key} ${target})
    endif()
    target_precompile_headers(${target} PRIVATE
        <QObject> <QVariant> <algorithm> <functional> <map> <memory> <mutex> <span> ${ARGN})
endfunction()

# varuk_library(<name> SOURCES ... [LINKS ...] [DELIVERS <file name>])
#
# A static library. With DELIVERS, all of it also becomes the installation's <file name>.so, which exports
# only what is marked VARUK_EXPORT; the tests link the static library to reach the rest.
function(varuk_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DELIVERS" "SOURCES;LINKS")
    add_library(${name} STATIC ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
    varuk_precompile(${name} library)
    if(arg_DELIVERS)
        add_library(${arg_DELIVERS} SHARED $<TARGET_OBJECTS:${name}>)
        set_target_properties(${arg_DELIVERS} PROPERTIES AUTOMOC OFF LINKER_LANGUAGE CXX)
        target_link_libraries(${arg_DELIVERS} PRIVATE ${arg_LINKS})
        varuk_install(${arg_DELIVERS})
    endif()
endfunction()

# varuk_shared_library(<file name> SOURCES ... [LINKS ...])
#
# A library whose classes and state several others share. It must exist once in a process, so the tests
# link it as it is delivered. Qt keeps pointers into it, so once loaded it stays.
function(varuk_shared_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    add_library(${name} SHARED ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
    varuk_precompile(${name} library)
    target_link_options(${name} PRIVATE LINKER:-z,nodelete)
    varuk_install(${name})
endfunction()

# varuk_generate(<output> <script> <argument>)
#
# Runs a script of data/templates, again whenever the description of the instrument changes.
function(varuk_generate output script argument)
    find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
    set(folder ${PROJECT_SOURCE_DIR}/data/templates)
    file(GLOB description CONFIGURE_DEPENDS ${folder}/*.py)
    add_custom_command(
        OUTPUT ${output}
        COMMAND Python3::Interpreter -B ${folder}/${script} ${argument}
        DEPENDS ${description}
        VERBATIM)
endfunction()
