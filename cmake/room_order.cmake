# The product's rooms, lowest first. A room includes only its own headers and those of the rooms
# before it, and nothing of the stand-ins or the tests; a configuration whose sources break that
# stops here, naming the file and the line.
set(JX_ROOMS platform colormath sdk colorengine backends framework app)

function(jx_check_room_order)
  set(lower)
  set(forbidden ${JX_ROOMS} sim tests)
  foreach(room IN LISTS JX_ROOMS)
    list(APPEND lower ${room})
    list(REMOVE_ITEM forbidden ${room})
    file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/${room}/*.h ${PROJECT_SOURCE_DIR}/${room}/*.cpp
         ${PROJECT_SOURCE_DIR}/${room}/*.c ${PROJECT_SOURCE_DIR}/${room}/*.rc)
    list(JOIN forbidden "|" above)
    foreach(file IN LISTS files)
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${above})/")
      foreach(line IN LISTS lines)
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${name} (room ${room}/) includes from a room above it or beside the "
                            "product: ${line}")
      endforeach()
    endforeach()
  endforeach()
endfunction()

jx_check_room_order()
