#pragma once

// With TZ unset, every local-time conversion makes the C library look at /etc/localtime again;
// naming that file once in TZ gives the same zone without the repeated checks.
void pinLocalTimeZone();
