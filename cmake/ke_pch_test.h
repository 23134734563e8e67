// Precompiled for the test executables: the libraries' headers plus GoogleTest and,
// where the target links it, Qt Test.
#pragma once

#include "ke_pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if __has_include(<QTest>)
#include <QSignalSpy>
#include <QTest>
#endif
