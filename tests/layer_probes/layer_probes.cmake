# Layer probes: each source includes a header the layer it is compiled in must not see (a layer
# above, another feature's insides, a library linked higher up), and the test passes only when
# that include is not found. The probes are built on demand, never by ALL.
set(VANTO_LAYER_PROBES
  kit_includes_app_setup:vanto_ui_kit:app_setup/settings/settings_scope.h
  kit_includes_dynamic_form:vanto_ui_kit:core/dynamic_form/models/filter_values.h
  helpers_include_networking:vanto_base:core/networking/rest_client_http.h
  database_includes_session:vanto_database:core/app_session/application/app_session_bloc.h
  base_includes_widgets:vanto_base:QWidget
  feature_includes_feature:vanto_feature_admin:features/location/view/setup_page.h
  feature_includes_undeclared_api:vanto_feature_landing:features/point_of_sale/api/camera_scanner_factory.h
  feature_includes_api_in_a_cycle:vanto_feature_authenticate:features/location/api/location_binding_state.h
  feature_includes_app_setup:vanto_feature_point_of_sale:app_setup/app/material_context.h
  app_setup_includes_composition_root:vanto_app_setup:injection_container/injection_container.h)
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

# The features' uses are checked when the build is configured: two features that name each other fail it.
add_test(NAME LayerProbe.features_in_a_cycle
         COMMAND ${CMAKE_COMMAND} -DVANTO_APP_DIR=${CMAKE_SOURCE_DIR}/src/app
                 -P ${CMAKE_CURRENT_LIST_DIR}/features_in_a_cycle.cmake)
set_tests_properties(LayerProbe.features_in_a_cycle PROPERTIES
                     PASS_REGULAR_EXPRESSION "The features' uses form a cycle: chats -> task_management -> chats")
