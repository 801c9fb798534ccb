# Must fail: two features that name each other.
cmake_minimum_required(VERSION 3.25)
include(${VANTO_APP_DIR}/feature_graph.cmake)
vanto_declare_feature_uses(attendance)
vanto_declare_feature_uses(chats USES attendance task_management)
vanto_declare_feature_uses(task_management USES chats)
vanto_check_feature_uses()
