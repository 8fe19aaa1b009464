/*
 * Tests the dotted-decimal text helpers: formatting four octets, and strict parsing that refuses
 * with one of three fixed messages.
 */
#include "net/address_text.h"

#include <gtest/gtest.h>

#include <string>

// Octets above 127 would print negative if read as signed chars. The widest text, 15 characters
// plus its zero, fills the 16-byte buffer exactly.
TEST(AddressText, OctetsAbove127PrintUnsigned) {
  const uint8_t octets[4] = {192, 168, 0, 10};
  char text[16];
  FormatAddressText(octets, text);
  EXPECT_STREQ(text, "192.168.0.10");

  const uint8_t widest[4] = {255, 255, 255, 255};
  FormatAddressText(widest, text);
  EXPECT_STREQ(text, "255.255.255.255");
}

// Each refusal says what is wrong, in the words a person fixes the text by.
TEST(AddressText, ParseAcceptsOnlyStrictDottedDecimalAndSaysWhatIsWrong) {
  const char* const kShape = "it takes four numbers from 0 to 255 joined by dots";
  const char* const kZeros = "leading zeros are not allowed";
  const char* const kHigh = "each number is at most 255";
  struct Case {
    const char* text;
    const char* fault;  // nullptr: an address
  };
  const Case cases[] = {
      {"10.0.0.2", nullptr},        {"255.255.255.255", nullptr}, {"0.0.0.0", nullptr},
      {"10.0.0.0", nullptr},        {"256.0.0.1", kHigh},         {"1000.0.0.2", kHigh},
      {"10.0.0", kShape},           {"10.0.0.2.3", kShape},       {"10..0.2", kShape},
      {"", kShape},                 {"10.0.0.2 ", kShape},        {" 10.0.0.2", kShape},
      {"-1.0.0.2", kShape},         {"0x0A.0.0.2", kShape},       {"10.0.0.", kShape},
      {"010.010.010.010", kZeros},  {"10.0.0.02", kZeros},        {"00.0.0.0", kZeros},
      {"010.1.1.1", kZeros},        {"1.2.3.09", kZeros},
  };
  for (const Case& c : cases) {
    // Preset to 9 so that a refusal which wrote anything shows up.
    uint8_t octets[4] = {9, 9, 9, 9};
    EXPECT_EQ(ParseAddressText(c.text, octets), c.fault == nullptr) << c.text;
    // Parsing and the fault text must agree: parsing succeeds exactly when no fault is returned.
    const char* fault = AddressTextFault(c.text, octets);
    EXPECT_EQ(std::string(fault ? fault : "(none)"), std::string(c.fault ? c.fault : "(none)"))
        << c.text;
    if (c.fault) {
      EXPECT_EQ(octets[0], 9) << "written on failure: " << c.text;
    }
  }
  uint8_t octets[4];
  // A success writes the octets in text order, first number first.
  ASSERT_TRUE(ParseAddressText("192.168.0.10", octets));
  EXPECT_EQ(octets[0], 192);
  EXPECT_EQ(octets[3], 10);
}
