# Layer probes: each source includes a header of a layer above the one it is compiled in, and the
# test passes only when that include is not found. The probes are built on demand, never by ALL.
set(VANTO_LAYER_PROBES
  kit_includes_app_setup:vanto_ui_kit:app_setup/settings/settings_scope.h
  kit_includes_dynamic_form:vanto_ui_kit:core/dynamic_form/models/filter_values.h
  helpers_include_networking:vanto_base:core/networking/rest_client_http.h
  database_includes_session:vanto_database:core/app_session/application/app_session_bloc.h)
foreach(probe IN LISTS VANTO_LAYER_PROBES)
  string(REPLACE ":" ";" parts ${probe})
  list(GET parts 0 name)
  list(GET parts 1 layer)
  list(GET parts 2 header)
  add_library(layer_probe_${name} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(layer_probe_${name} PRIVATE ${layer})
  add_test(NAME LayerProbe.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${name})
  string(REPLACE "." "\\." header_pattern ${header})
  set_tests_properties(LayerProbe.${name} PROPERTIES
                       PASS_REGULAR_EXPRESSION "${header_pattern}: No such file or directory"
                       RESOURCE_LOCK build_tree TIMEOUT 120)
endforeach()
