// A test's helper.
#pragma once
