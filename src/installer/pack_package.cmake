# Makes the package (run with cmake -P by the package_zip target):
#   PACKAGE_FOLDER/lumivex.zip     the program as Lumivex/lumivex, the companion programs (the
#                                  command-line keyer) and the data files beside it
#   PACKAGE_FOLDER/lumivex-setup   the installer, which looks for lumivex.zip beside itself
# Inputs: PROGRAM, SETUP, COMPANIONS and DATA_FILES ("|"-separated paths), STAGE (a scratch
# folder), PACKAGE_FOLDER. The archive is written by CMake's own archiver (libarchive), which
# records the Unix permissions, so the programs keep their executable bit when unpacked.
foreach(input PROGRAM SETUP STAGE PACKAGE_FOLDER)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "pack_package.cmake: ${input} is not given")
    endif()
endforeach()
string(REPLACE "|" ";" data_files "${DATA_FILES}")
string(REPLACE "|" ";" companions "${COMPANIONS}")

set(executable_permissions
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(file_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(REMOVE_RECURSE "${STAGE}")
set(product "${STAGE}/Lumivex")
file(MAKE_DIRECTORY "${product}")
file(CHMOD "${product}" PERMISSIONS ${executable_permissions})
file(COPY_FILE "${PROGRAM}" "${product}/lumivex")
file(CHMOD "${product}/lumivex" PERMISSIONS ${executable_permissions})
foreach(companion IN LISTS companions)
    get_filename_component(companion_name "${companion}" NAME)
    file(COPY_FILE "${companion}" "${product}/${companion_name}")
    file(CHMOD "${product}/${companion_name}" PERMISSIONS ${executable_permissions})
endforeach()
foreach(data_file IN LISTS data_files)
    if(NOT EXISTS "${data_file}")
        message(FATAL_ERROR "pack_package.cmake: the data file ${data_file} is missing")
    endif()
    file(COPY "${data_file}" DESTINATION "${product}"
        FILE_PERMISSIONS ${file_permissions}
        DIRECTORY_PERMISSIONS ${executable_permissions})
endforeach()

file(MAKE_DIRECTORY "${PACKAGE_FOLDER}")
set(archive "${PACKAGE_FOLDER}/lumivex.zip")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${archive}.part" --format=zip
            "--mtime=2024-01-01 00:00:00 UTC" Lumivex
    WORKING_DIRECTORY "${STAGE}"
    RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
    file(REMOVE "${archive}.part")
    message(FATAL_ERROR "pack_package.cmake: cannot write ${archive}")
endif()
file(RENAME "${archive}.part" "${archive}")

file(COPY_FILE "${SETUP}" "${PACKAGE_FOLDER}/lumivex-setup")
file(CHMOD "${PACKAGE_FOLDER}/lumivex-setup" PERMISSIONS ${executable_permissions})
file(REMOVE_RECURSE "${STAGE}")
