#pragma once

// Whether this test program runs under wine rather than on the system it was built for.
bool running_under_wine();
