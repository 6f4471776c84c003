/*
 * Checks the conventions the online code shares with the typing service: the access token made
 * from a login, the two ways a text is escaped into a query, the shown form of server times, the
 * look-alike key for logins, the exact request targets, server addresses read from servers.ini,
 * and the switch that keeps the program offline. Most tests compare fixed expected bytes, so any
 * change to a builder or encoder shows up as a mismatch. The time tests set TZ per case through a
 * scoped helper, and the access-switch tests run on a temporary database whose schema is created
 * first.
 */
#include "online/ServiceAccess.h"
#include "online/ServiceConventions.h"
#include "online/ServiceRequests.h"

#include "app/AppPaths.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include "FakePlatform.h"
#include "TempDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <ctime>
#include <limits>

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// The token is 32 uppercase hex digits, the same each time for one login and different when one
// letter changes; the fixed value pins the whole derivation.
TEST(AccessTokenTest, IsStableUpperHexAndFollowsTheLogin)
{
    const QString token = AccessToken("abc_1");
    EXPECT_EQ(token.size(), 32);
    EXPECT_EQ(token, token.toUpper());
    EXPECT_EQ(AccessToken("abc_1"), token);
    EXPECT_NE(AccessToken("abd_1"), token);
    // Five MD5 rounds, the digits reversed, one round more.
    EXPECT_EQ(token, "C7FB7C6FFD8F7EF5837A070846B67B49");
}

// Md5Hex digests the Windows-1251 bytes of its text, not its UTF-8, so the two Cyrillic letters
// hash as two bytes.
TEST(AccessTokenTest, DigestsTheWindows1251Bytes)
{
    EXPECT_EQ(Md5Hex("Ёж"), "3683C95ADF62230135E8E9DAFA6F3F35"); // MD5 of A8 E6
    EXPECT_EQ(Md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
}

// One encoder case: name becomes the run's suffix, text is the input and encoded the exact bytes
// expected.
struct EncodingCase {
    const char *name;
    QString text;
    QByteArray encoded;
};

// Each EncodingCase in the instantiation below feeds one run of Encodes.
class EncodeQueryTextTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodeQueryTextTest, Encodes)
{
    EXPECT_EQ(EncodeQueryText(GetParam().text), GetParam().encoded);
}

// From the cases: space, '%', '+', '#', '?', '|' and control characters become %XX; '&' becomes
// the server's "|amp;|" token; Cyrillic letters go as UTF-8 escapes, while a few Windows-1251
// characters (numero sign, typography, a Ukrainian letter) go as their single raw byte; characters
// outside Windows-1251 go as UTF-8 escapes; Latin letters, digits and the listed punctuation pass
// unchanged. The last argument names each run by its case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeQueryTextTest,
    ::testing::Values(EncodingCase{"PercentAmpersandSpacePlus", "50% & more+", "50%25%20|amp;|%20more%2B"},
                      EncodingCase{"CyrillicAsUtf8Escapes", "Ёж", "%D0%81%D0%B6"},
                      EncodingCase{"AlphabetEnds", "аАпряЯёЁ", "%D0%B0%D0%90%D0%BF%D1%80%D1%8F%D0%AF%D1%91%D0%81"},
                      EncodingCase{"LatinDigitsUnchanged", "Latin text 09", "Latin%20text%2009"},
                      EncodingCase{"PunctuationUnchanged", "=/;:'\"<>!$()*,.@[]^_`{}~\\",
                                   "=/;:'\"<>!$()*,.@[]^_`{}~\\"},
                      // A raw "|" would let a text spell the server's "|amp;|" itself.
                      EncodingCase{"PipeEscaped", "x|amp;|y &", "x%7Camp;%7Cy%20|amp;|"},
                      // A raw "#" starts the fragment, which servers drop with all behind it,
                      // and a second "?" makes some servers refuse the request.
                      EncodingCase{"NumberSignAndQuestionMarkEscaped", "#1?", "%231%3F"},
                      EncodingCase{"NumeroSignAsItsRawByte", "№5",
                                   "\xB9"
                                   "5"},
                      EncodingCase{"TypographyAsRawBytes", "«а»—", "\xAB%D0%B0\xBB\x97"},
                      EncodingCase{"UkrainianLetterAsRawByte", "ї", "\xBF"},
                      // Text that could end the request line never goes out raw.
                      EncodingCase{"ControlCharacters", "a\r\nb\tc\x7f", "a%0D%0Ab%09c%7F"},
                      EncodingCase{"OutsideWindows1251AsUtf8", "☺", "%E2%98%BA"}, EncodingCase{"Empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Runs the same case shape against the other encoder.
class RawQueryValueTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(RawQueryValueTest, KeepsTheBytesAndEscapesWhatBreaksTheRequest)
{
    EXPECT_EQ(RawQueryValue(GetParam().text), GetParam().encoded);
}

// Unlike EncodeQueryText, RawQueryValue sends Cyrillic as its raw Windows-1251 bytes and escapes
// '&' as %26, not as "|amp;|"; space, '%', '+', '#', '?', '|' and control characters are still
// percent-escaped, and the comma in "1,25" passes unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, RawQueryValueTest,
                         ::testing::Values(EncodingCase{"LoginUnchanged", "racer_1", "racer_1"},
                                           EncodingCase{"NumberUnchanged", "1,25", "1,25"},
                                           EncodingCase{"CyrillicAsRawBytes", "Ёж", "\xA8\xE6"},
                                           EncodingCase{"Space", "old login", "old%20login"},
                                           // A raw "&" would start a key of its own: "anna_1&folder=out" is one login.
                                           EncodingCase{"Ampersand", "anna_1&folder=out", "anna_1%26folder=out"},
                                           EncodingCase{"EscapeAndPlus", "50%+1", "50%25%2B1"},
                                           EncodingCase{"FragmentAndQuery", "a#b?c|d", "a%23b%3Fc%7Cd"},
                                           EncodingCase{"ControlCharacters", "a\r\nb", "a%0D%0Ab"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The computer's time zone for the life of the object.
class TimeZone {
public:
    // Saves TZ as it is, sets the new zone and calls tzset so the C library's local-time
    // conversions use it at once.
    explicit TimeZone(const QByteArray &zone) : old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts the saved TZ back and calls tzset again, so a zone lasts only as long as the object.
    ~TimeZone()
    {
        qputenv("TZ", old_);
        tzset();
    }

private:
    // TZ as it was before construction.
    QByteArray old_;
};

// A zone name, a Unix time in seconds and the text ServerTimeText must give in that zone.
struct TimeCase {
    const char *zone;
    qint64 seconds;
    const char *shown;
};

// ServerTimeText converts to the computer's local time as dd.MM.yyyy h:mm:ss with the hour
// unpadded, and shows only the date at exactly midnight: 1364155200 is 18:04:59 before 1364220299,
// which is 18:04:59 in Moscow, so it is Moscow midnight, while one second past midnight UTC shows
// "0:00:01". The last case is the final second of the year 9999.
TEST(ServerTimeTextTest, ShowsTheComputersOwnTimeAndDropsMidnight)
{
    const TimeCase cases[] = {
        {"UTC", 1364220299, "25.03.2013 14:04:59"},
        {"Europe/Moscow", 1364220299, "25.03.2013 18:04:59"},
        {"America/New_York", 1364220299, "25.03.2013 10:04:59"},
        {"Asia/Kolkata", 1364220299, "25.03.2013 19:34:59"},
        {"UTC", 0, "01.01.1970"},
        {"UTC", 1, "01.01.1970 0:00:01"},
        {"Europe/Moscow", 1364155200, "25.03.2013"},
        {"UTC", 253402300799, "31.12.9999 23:59:59"},
    };
    for (const TimeCase &c : cases) {
        // Built inside the loop, so its destructor restores TZ before the next case.
        const TimeZone zone(c.zone);
        EXPECT_EQ(ServerTimeText(c.seconds), c.shown) << c.zone << " " << c.seconds;
    }
}

// Shown times run from 0 to 253402300799 inclusive; one second past either end, and both qint64
// extremes, give false and an empty text.
TEST(ServerTimeTextTest, TimesOutsideTheShownYearsAreNotShown)
{
    for (const qint64 seconds :
         {qint64(-1), qint64(253402300800), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        EXPECT_FALSE(IsShownServerTime(seconds)) << seconds;
        EXPECT_EQ(ServerTimeText(seconds), "") << seconds;
    }
    EXPECT_TRUE(IsShownServerTime(0));
    EXPECT_TRUE(IsShownServerTime(253402300799));
}

// The key folds case, takes I, l and 1 alike and 0 for o, and ignores underscores, so each
// spelling in the first list matches the moderator's login.
TEST(LoginLookalikeKeyTest, TellsLoginsApartOnlyAsTheScreenDoes)
{
    for (const char *same : {"Kwentorbal", "KWENTORBAL", "KwentorbaI", "Kwentorba1", "Kwent0rbal", "Kwentorbal_",
                             "_kwen_torbal_", "KwEnT0RBA1"})
        EXPECT_EQ(LoginLookalikeKey(same), LoginLookalikeKey(kModeratorLogin)) << same;
    // A letter dropped or added, or one the screen does not confuse (v for w), gives a different
    // key.
    for (const char *other : {"Kwentorba", "Kwentorbals", "Kwentorbaa", "kwentorbai_fan", "Kventorbal"})
        EXPECT_NE(LoginLookalikeKey(other), LoginLookalikeKey(kModeratorLogin)) << other;
}

// Targets are compared byte for byte, so key order is part of the convention: the access token
// follows the login in the chat and mail targets but comes last in the top write, and free text
// goes after it.
TEST(ServiceRequestsTest, BuildsEachRequestWithItsKeysInOrder)
{
    // The token is ASCII hex, so toLatin1 gives the same bytes the builders append.
    const QByteArray access = "&access=" + AccessToken("abc_1").toLatin1();
    EXPECT_EQ(ChatReadTarget("abc_1"), "/TT/Chat/getMessage.php?login=abc_1" + access);
    EXPECT_EQ(ChatPostTarget("abc_1", "Ёж & №"),
              "/TT/Chat/postMessage.php?login=abc_1" + access + "&text=%D0%81%D0%B6%20|amp;|%20\xB9");
    EXPECT_EQ(TopWriteTarget("Obychnyi", "abc_1", {"512", "430", "1,25", "87"}),
              "/TT/NEW/result/top/write.php?gametype=Obychnyi&login=abc_1&speed=512&avg_speed=430&avg_errors=1,25"
              "&count=87"
                  + access);
    // The top read carries only the game type, with no login or token.
    EXPECT_EQ(TopReadTarget("Chastotnyi_slovar_"), "/TT/NEW/result/top/read.php?gametype=Chastotnyi_slovar_");
    const QByteArray mail = "/TT/NEW/mail/index.php?login=abc_1" + access;
    EXPECT_EQ(MailListTarget("abc_1", MailFolder::Inbox), mail + "&action=getListMsg&folder=in");
    EXPECT_EQ(MailListTarget("abc_1", MailFolder::Sent), mail + "&action=getListMsg&folder=out");
    EXPECT_EQ(MailSendTarget("abc_1", "Kate", "Привет", "Re: 1+1"),
              mail + "&action=writeMsg&to=Kate&text=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82&theme=Re:%201%2B1");
    // A typed recipient cannot add a value of its own.
    EXPECT_EQ(MailSendTarget("abc_1", "Kate&to=Bob", "x", "y"),
              mail + "&action=writeMsg&to=Kate|amp;|to=Bob&text=x&theme=y");
    EXPECT_EQ(MailReadTarget("abc_1", "42"), mail + "&action=readMsg&msg_id=42");
    EXPECT_EQ(MailDeleteTarget("abc_1", "42"), mail + "&action=removeMsg&msg_id=42");
    // The userbar path and the reply file name come from the login and game type alone.
    EXPECT_EQ(UserbarTarget("abc_1"), "/TT/userbars/abc_1.png");
    EXPECT_EQ(TopReplyFile("Obychnyi"), "Obychnyi.xml");
}

// Each test gets a fresh temporary folder; ASSERT_TRUE inside the void helper returns from write
// only, not from the test.
class ServersIniTest : public ::testing::Test {
protected:
    void write(const QByteArray &content)
    {
        QFile ini(paths.serversIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(content);
    }
    QTemporaryDir dir;
    // Declared after dir, so the folder exists when paths is built from its path.
    AppPaths paths{dir.path()};
};

// Without servers.ini neither kind of server is configured.
TEST_F(ServersIniTest, NoFileMeansNoServer)
{
    EXPECT_FALSE(ReadServerAddress(paths, ServerKind::Service).configured());
    EXPECT_FALSE(ReadServerAddress(paths, ServerKind::Chat).configured());
}

TEST_F(ServersIniTest, ReadsEachServerWithItsDefaults)
{
    // The service section has only a host, so it gets the http scheme and no port in its URL; the
    // chat section's "HTTPS" is read in lower case and its port 8080 is written out, and url()
    // appends the target unchanged.
    write("[service]\nhost=typing.example\n[chat]\nhost=10.0.0.5\nport=8080\nscheme=HTTPS\n");
    const ServerAddress service = ReadServerAddress(paths, ServerKind::Service);
    ASSERT_TRUE(service.configured());
    EXPECT_EQ(service.url("/TT/x?a=1"), "http://typing.example/TT/x?a=1");
    EXPECT_EQ(ReadServerAddress(paths, ServerKind::Chat).url("/TT/"), "https://10.0.0.5:8080/TT/");
}

// An IPv6 host is bracketed so its colons are not taken for the port separator.
TEST(ServerAddressTest, BracketsAnIpv6Host)
{
    EXPECT_EQ((ServerAddress{"http", "::1", 8080}.url("/TT/")), "http://[::1]:8080/TT/");
}

// Of the four combinations only a clear switch with a connection allows the internet.
TEST(InternetAllowedTest, NeedsTheSwitchClearAndAConnection)
{
    fakes::FakeDesktop desktop;
    for (const bool ticked : {false, true}) {
        for (const bool connected : {false, true}) {
            desktop.connected = connected;
            EXPECT_EQ(InternetAllowed(ticked, desktop), !ticked && connected) << ticked << connected;
        }
    }
}

// The fixture supplies the temporary database as db.
class AccessSwitchTest : public fakes::TempDatabaseTest {};

// Only the stored text "0" leaves the switch clear; "1", an empty value and " 0" with a leading
// space all tick it, so an unexpected value keeps the program offline.
TEST_F(AccessSwitchTest, OnlyAStoredZeroLetsTheProgramOnline)
{
    EnsureSchema(*db);
    for (const auto &[stored, ticked] :
         {std::pair{"0", false}, std::pair{"1", true}, std::pair{"", true}, std::pair{" 0", true}}) {
        SetSetting(*db, "inet", stored);
        // A new switch for each value, so nothing carries over from the previous load.
        AccessSwitch access;
        access.load(*db);
        EXPECT_EQ(access.ticked(), ticked) << stored;
    }
}

// save writes "1" when ticked and "0" when clear.
TEST_F(AccessSwitchTest, SavesOneOrZero)
{
    EnsureSchema(*db);
    AccessSwitch access;
    access.setTicked(true);
    access.save(*db);
    EXPECT_EQ(GetSetting(*db, "inet"), "1");
    access.setTicked(false);
    access.save(*db);
    EXPECT_EQ(GetSetting(*db, "inet"), "0");
}

} // namespace
