// The function reference page lives with the about page.
#pragma once

#include "app/about_controller.h"
