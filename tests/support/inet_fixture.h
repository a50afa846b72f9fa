// The fixture of tests that send requests through the WinInet stand-in:
// each test starts with no cookie kept from an earlier one, and leaves the
// test-only time limits and trusted certificates as the program has them.
#pragma once

#include <gtest/gtest.h>

#include "platform/inet/wininet.h"

class InetFixture : public ::testing::Test {
 protected:
  void SetUp() override { InetTestForgetCookies(); }
  void TearDown() override {
    InetTestSetTimeouts(0, 0);
    InetTestSetDeadline(0);
    InetTestTrustCertificates(nullptr);
  }
};
