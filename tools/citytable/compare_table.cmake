# Runs citytable against the system's time zone database and compares its
# table with the one the bundle ships.
execute_process(COMMAND ${TOOL} ${CITIES} ${OUT} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "citytable failed (${made})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SHIPPED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "resources/timeZone.plist differs from what citytable makes from this machine's "
                      "time zone database; run: citytable tools/citytable/cities.txt resources/timeZone.plist")
endif()
