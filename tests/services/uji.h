#pragma once

// What the service tests share: the test doubles of the support library.
#include "kredensial_memori.h"
#include "tunggu.h"
