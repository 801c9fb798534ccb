#include "features/attendance/attendance_registration.h"

#include "features/attendance/view/attendance_bloc.h"
#include "core/helpers/service_locator.h"

void registerAttendance(ServiceLocator& l) {
    l.registerFactory<AttendanceBloc>([] { return std::make_shared<AttendanceBloc>(); });
}
