# cmake -DPROGRAM=path -DINCLUDE=file.h2m -DNAME=text -DVERSION=v -DEPOCH=s -DOUTPUT=page.1.gz -P ...
#
# Makes a manual page from the program's own --help, so every option it accepts appears there, and
# the sections --help cannot give (environment, files, exit status) from the include file.
foreach(required PROGRAM INCLUDE NAME VERSION EPOCH OUTPUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "ZeloraManPage.cmake needs -D${required}=...")
    endif()
endforeach()

find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

# Run through PATH, so the usage line shows the program's name rather than its build path.
get_filename_component(directory "${PROGRAM}" DIRECTORY)
get_filename_component(name "${PROGRAM}" NAME)
set(ENV{PATH} "${directory}:$ENV{PATH}")
# help2man dates the page from this, so a rebuild makes the same bytes.
set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
# The window-less options need no display; this keeps Qt from looking for one all the same.
set(ENV{QT_QPA_PLATFORM} "offscreen")

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
string(REGEX REPLACE "\\.gz$" "" roff "${OUTPUT}")
execute_process(
    COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${NAME}" "--include=${INCLUDE}"
            "--version-string=${VERSION}" "--output=${roff}" "${name}"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND "${GZIP}" -9 -n -f "${roff}"
    COMMAND_ERROR_IS_FATAL ANY)
