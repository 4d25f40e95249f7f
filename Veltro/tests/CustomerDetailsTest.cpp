/*
 * Checks CheckCustomerDetails and the storage of customer details. The check tests the email
 * first, then the field lengths in a fixed order, with inclusive limits. It returns 0 or the
 * number of the first failing rule and logs only that message. The details are saved and loaded
 * under the User section of the settings.
 */
#include "TestEnvironment.h"

#include "CustomerDetails.h"

#include <pkmfcext/PkMessageBox.h>
#include <pkmfcext/UserSettings.h>
#include <pktools/PkCp1252.h>

namespace {

class CustomerDetailsTest : public CTestEnvironment {
protected:
    // The log is opened so LogHas can see the messages. A valid email is preset so that each test
    // fails only on the field it changes.
    void SetUp() override {
        CTestEnvironment::SetUp();
        _theLog.Open((m_Program + "Veltro.log").c_str());
        PkBatchMessageBoxSetMode(true);
        m_Details.m_Email = "a@b.c";
    }
    void TearDown() override {
        PkBatchMessageBoxSetMode(false);
        CTestEnvironment::TearDown();
    }
    CCustomerDetails m_Details;
};

TEST_F(CustomerDetailsTest, ShortestEmailAddressPassesAndMalformedOnesDoNot) {
    EXPECT_EQ(CheckCustomerDetails(m_Details), 0);
    for (const char* bad : {"", "ab.c", "a@bc", "@b.c", "a@.c", "a@b.", "a.b@c"}) {
        m_Details.m_Email = bad;
        EXPECT_EQ(CheckCustomerDetails(m_Details), 2035) << bad;
    }
    m_Details.m_Email = "x.y@mail.example.de";
    EXPECT_EQ(CheckCustomerDetails(m_Details), 0);
}

TEST_F(CustomerDetailsTest, PostcodeOfSixCharactersIsRefusedWithItsMessage) {
    m_Details.m_Plz = "123456";
    EXPECT_EQ(CheckCustomerDetails(m_Details), 2043);
    EXPECT_TRUE(
        LogHas("E:2043 Die Länge des Feldes 'PLZ' darf 5 Zeichen nicht überschreiten!, Autoreturn: ok"));
}

// Firma at exactly 50 passes, and the username is not checked at all. With Straße at 51, Telefax
// at 21 and a well-formed 84-character email, only 2040 is reported. Clearing the fields one at a
// time then reveals 2046 for Telefax and 2047 for the email, which shows the order of the checks.
TEST_F(CustomerDetailsTest, LimitsAreInclusiveAndOnlyTheFirstFailureIsShown) {
    m_Details.m_Firma = CPkString('F', 50);
    m_Details.m_Username = CPkString('U', 500); // not checked
    EXPECT_EQ(CheckCustomerDetails(m_Details), 0);
    m_Details.m_Strasse = CPkString('S', 51);
    m_Details.m_Telefax = CPkString('1', 21);
    m_Details.m_Email = CPkString("a@b.") + CPkString('c', 80);
    EXPECT_EQ(CheckCustomerDetails(m_Details), 2040);
    EXPECT_EQ(LogMessages(), std::vector<std::string>{
                                 "E:2040 Die Länge des Feldes 'Straße' darf 50 Zeichen nicht überschreiten!, "
                                 "Autoreturn: ok"});
    m_Details.m_Strasse.Empty();
    EXPECT_EQ(CheckCustomerDetails(m_Details), 2046);
    m_Details.m_Telefax.Empty();
    EXPECT_EQ(CheckCustomerDetails(m_Details), 2047);
}

// The malformed email gives 2035 even though Firma is too long.
TEST_F(CustomerDetailsTest, EmailIsCheckedBeforeTheLengths) {
    m_Details.m_Firma = CPkString('F', 51);
    m_Details.m_Email = "keine";
    EXPECT_EQ(CheckCustomerDetails(m_Details), 2035);
}

// Keys and values are held in CP1252, hence the _cp literals. A field that was never set, such as
// Titel, loads as empty.
TEST_F(CustomerDetailsTest, DetailsAreStoredUnderUser) {
    CUserSettings settings(SettingsPath().c_str());
    m_Details.m_Strasse = "Hauptstraße"_cp;
    m_Details.m_Name = "Meier";
    m_Details.m_Username = "kunde7";
    m_Details.Save(settings);
    EXPECT_STREQ(settings.GetString("User", "Straße"_cp), "Hauptstraße"_cp);
    EXPECT_STREQ(settings.GetString("User", "Email"), "a@b.c");
    CCustomerDetails loaded;
    loaded.Load(settings);
    EXPECT_STREQ(loaded.m_Strasse, "Hauptstraße"_cp);
    EXPECT_STREQ(loaded.m_Username, "kunde7");
    EXPECT_STREQ(loaded.m_Titel, "");
}

} // namespace
