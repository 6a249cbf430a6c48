#pragma once

// What the screen tests share: the test doubles of the support library.
#include "jam_uji.h"
#include "kredensial_memori.h"
#include "preferensi_memori.h"
#include "tunggu.h"
