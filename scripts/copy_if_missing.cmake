# Copies SOURCE to TARGET only when TARGET does not exist, so a file the operator has changed is
# never replaced (run with cmake -P). The copy is made beside TARGET and renamed into place without
# replacing, so a file that appears meanwhile is kept as well.
foreach(input SOURCE TARGET)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "copy_if_missing.cmake: ${input} is not given")
    endif()
endforeach()
if(EXISTS "${TARGET}" OR IS_SYMLINK "${TARGET}")
    return()
endif()
string(RANDOM LENGTH 8 suffix)
set(part "${TARGET}.${suffix}.part")
file(COPY_FILE "${SOURCE}" "${part}")
file(RENAME "${part}" "${TARGET}" RESULT renamed NO_REPLACE)
# CMake links the new name without always unlinking the old one: the copy is removed either way.
file(REMOVE "${part}")
if(NOT renamed EQUAL 0 AND NOT EXISTS "${TARGET}")
    message(FATAL_ERROR "copy_if_missing.cmake: cannot write ${TARGET}: ${renamed}")
endif()
