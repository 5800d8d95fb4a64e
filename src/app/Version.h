#pragma once
// The identity of this build: the version users see and the build date the
// version check compares with the newest build that has logged in.
#define TRUCK_VERSAO "01.05.25"
#define TRUCK_BUILD_DATE "30/04/2025"
