#include "features/task_management/task_management_registration.h"

#include "features/task_management/view/tasks_bloc.h"
#include "core/helpers/service_locator.h"

void registerTaskManagement(ServiceLocator& l) {
    l.registerFactory<TasksBloc>([] { return std::make_shared<TasksBloc>(); });
}
