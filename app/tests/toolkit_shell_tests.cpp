// Handing documents and mails to the desktop: what is opened, what is refused, and the mail link.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell_services.h"
#include "toolkit_fixture.h"

namespace {

using namespace tktest;

// Collects the command lines that would have been started. The spawner below captures nothing, so
// it needs a place outside the fixture; as this list is shared by the tests, SetUp empties it.
std::vector<std::vector<std::string>>& spawned() {
    static std::vector<std::vector<std::string>> calls;
    return calls;
}

class Shell : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        spawned().clear();
        // Nothing is really started: the call is recorded and reported as a success.
        setShellSpawner([](const std::vector<std::string>& argv) {
            spawned().push_back(argv);
            return true;
        });
        // Slashes are unified so that the folder can be compared with the path handed to the
        // opener. It already ends with a separator, as the names are appended directly.
        folder = slashes(app->programFolder());
        std::filesystem::create_directories(folder + "shell_docs");
        std::ofstream(folder + "shell_docs/Member.html") << "<p>hello</p>";
    }
    void TearDown() override {
        // Takes the recording spawner out again, so that it does not stay in place for later
        // tests.
        setShellSpawner(nullptr);
        ToolkitTest::TearDown();
    }
    static std::string slashes(std::string s) {
        for (char& c : s)
            if (c == '\\') c = '/';
        return s;
    }
    bool minimised() { return sys::isIconic(app->mainWindow()->handle()); }
    std::string folder;
};

TEST_F(Shell, OpensOnlyFilesUnderTheProgramFolderAndWebLinks) {
    struct Case {
        std::string path;
        bool opens;
    } cases[] = {
        {"shell_docs\\member.html", true}, // as the game writes it: backslashes, other case
        {app->programFolder() + "shell_docs\\MEMBER.HTML", true},
        {"http://leopard-fund.example.org/join", true},
        {"HTTPS://leopard-fund.example.org/", true},
        {"mailto:someone@example.org", true},
        {"shell_docs\\missing.html", false},
        {"shell_docs\\..\\..\\etc\\passwd", false},
        {"..\\shell_docs\\member.html", false},
        {"/etc/passwd", false},
        {"-shell_docs/member.html", false},
        {"shell_docs", false}, // a folder is not a document
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://a b", false},
        {"http://", false},
    };
    for (const Case& c : cases) {
        spawned().clear();
        EXPECT_EQ(shellOpen(c.path), c.opens) << c.path;
        // A refusal must show in both ways: the result is false and no command has been started.
        EXPECT_EQ(spawned().size(), c.opens ? 1u : 0u) << c.path;
    }
    spawned().clear();
    shellOpen("shell_docs/member.html");
    ASSERT_EQ(spawned().size(), 1u);
    // The request is in lower case, but the command gets the name as it is spelled on disk, since
    // the file system may tell the cases apart. The path is one separate argument, not part of a
    // shell line.
    EXPECT_EQ(spawned()[0], (std::vector<std::string>{"xdg-open", folder + "shell_docs/Member.html"}));
    shellOpen("mailto:a@b.org");
    EXPECT_EQ(spawned()[1][0], "xdg-email");
}

// The refused calls come first, because nothing here restores the window once it has been
// minimised.
TEST_F(Shell, MinimisesOnlyWhenSomethingOpens) {
    EXPECT_FALSE(shellOpen("nothing/here.html"));
    EXPECT_FALSE(minimised());
    EXPECT_FALSE(sendMail("<ERR>", "s", "b"));
    EXPECT_FALSE(minimised());
    EXPECT_TRUE(shellOpen("shell_docs/member.html"));
    EXPECT_TRUE(minimised());
}

// Characters with a meaning in a link must be escaped, or the text would break up into further
// fields: & becomes %26, = becomes %3D, and the single line feed becomes %0D%0A.
TEST(MailLink, BodyCharactersStayText) {
    EXPECT_EQ(mailtoLink("results@fund.example.org", "Result & score?", "a=1&b=2?c\n100% sure"),
              "mailto:results@fund.example.org?subject=Result%20%26%20score%3F"
              "&body=a%3D1%26b%3D2%3Fc%0D%0A100%25%20sure");
    // Windows-1252 text is sent as UTF-8; every break becomes CR LF.
    EXPECT_EQ(mailtoEncode("caf\xE9 \x80"), "caf%C3%A9%20%E2%82%AC");
    // CR LF counts as one break and not two; a lone CR and a lone LF give the same result.
    EXPECT_EQ(mailtoEncode("a\r\nb\rc\nd"), "a%0D%0Ab%0D%0Ac%0D%0Ad");
    EXPECT_EQ(mailtoEncode("Az09-._~"), "Az09-._~");
}

TEST(MailLink, OnePlainAddress) {
    struct Case {
        const char* address;
        bool plain;
    } cases[] = {
        {"results@leopard-fund.example.org", true},
        {"first.last+game@example.org", true},
        {"", false},
        {"<ERR>", false},
        {"a@b.org?cc=other@x.org", false},
        {"a@b.org&body=x", false},
        {"a%40b.org", false},
        {"a@b.org, c@d.org", false},
        {"a @b.org", false},
        {"a@b.org\n", false},
        {"@b.org", false},
        {"a@", false},
        {"a@@b.org", false},
        {"nobody", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPlainMailAddress(c.address), c.plain) << c.address;
        // mailtoLink applies the same test and returns an empty string for a refused address, so
        // no extra recipient or field can enter through it.
        EXPECT_EQ(mailtoLink(c.address, "s", "b").empty(), !c.plain) << c.address;
    }
}

TEST_F(Shell, SendMailSpawnsTheMailOpener) {
    EXPECT_TRUE(sendMail("results@leopard-fund.example.org", "Hi", "x&y"));
    ASSERT_EQ(spawned().size(), 1u);
    // The ampersand in the body arrives as %26; the bare & in the link only separates the subject
    // from the body.
    EXPECT_EQ(spawned()[0],
              (std::vector<std::string>{"xdg-email", "mailto:results@leopard-fund.example.org?subject=Hi&body=x%26y"}));
    EXPECT_TRUE(minimised());
}

} // namespace
