#include "ServiceAccess/UrlSyntax.h"

#include <gtest/gtest.h>

#include <string>

namespace trellisport {
namespace {

constexpr std::string_view base = "https://agent.example/api/v1";

TEST(UrlSyntax, TakesWhatTheStandardAllows)
{
    for (const std::string_view rest :
         {"", "/", "/dashboard", "/projects?status=", "/projects?status=bid_placed",
          "/projects/p-1/decisions/d.2/answer", "/projects//logs", "/projects/../../etc",
          "/projects/./x", "/projects/%20%c3%A9%00", "/projects/a:b@c;d,e=f!$&'()*+~_-.",
          "/projects?status=a/b?c:d@e", "/projects?a=1&b=2", "/projects/p#fragment",
          "/projects/p#a/b?c", "/projects/p?#", "#", "?"}) {
        EXPECT_TRUE(isAbsoluteURL(std::string(base) + std::string(rest))) << rest;
    }
}

TEST(UrlSyntax, RefusesWhatTheStandardWantsEscaped)
{
    using namespace std::string_view_literals;
    for (const std::string_view rest : {"/projects/a b"sv,
                                        "/projects?status=a b"sv,
                                        "/projects/p#a b"sv,
                                        "/projects/é"sv,
                                        "/projects?status=é"sv,
                                        "/projects/%"sv,
                                        "/projects/%4"sv,
                                        "/projects/%zz"sv,
                                        "/projects/%4g"sv,
                                        "/projects/[x]"sv,
                                        "/projects?a[]=1"sv,
                                        "/projects/p#a#b"sv,
                                        "/a|b"sv,
                                        "/a\\b"sv,
                                        "/a\"b"sv,
                                        "/<b>"sv,
                                        "/{b}"sv,
                                        "/a^b"sv,
                                        "/a`b"sv,
                                        "/a\tb"sv,
                                        "/a\nb"sv,
                                        "/a\r\nHost: x"sv,
                                        "/a\0b"sv,
                                        "/a\0"sv,
                                        "/a\x7f"sv,
                                        "/a\xff"sv,
                                        " "sv}) {
        EXPECT_FALSE(isAbsoluteURL(std::string(base) + std::string(rest))) << rest;
    }
    EXPECT_FALSE(isAbsoluteURL(" https://agent.example/"));
}

TEST(UrlSyntax, RefusesWhatIsNoAbsoluteUrl)
{
    for (const std::string_view text : {"",
                                        "/projects",
                                        "projects",
                                        "//agent.example/x",
                                        "agent.example",
                                        "?status=",
                                        "mailto:someone@agent.example",
                                        "https:",
                                        "https:/x",
                                        "https://",
                                        "https:///x",
                                        "https://:443/x",
                                        "https://user@/x",
                                        "1https://agent.example",
                                        "https//agent.example",
                                        "https://agent example/",
                                        "https://agent.example:port/",
                                        "https://[::1/x",
                                        "https://[1::2::3]/",
                                        "https://a@b@agent.example/"}) {
        EXPECT_FALSE(isAbsoluteURL(text)) << text;
    }
}

TEST(UrlSyntax, TakesAllKindsOfHosts)
{
    for (const std::string_view text :
         {"https://localhost/x", "https://127.0.0.1:8443/x", "https://[::1]:8443/x",
          "https://[2001:db8::7]/x", "HTTPS://Agent.Example/x", "https://xn--bcher-kva.example/"}) {
        EXPECT_TRUE(isAbsoluteURL(text)) << text;
    }
}

TEST(UrlSyntax, SplitsIntoParts)
{
    const auto parts = splitURL("https://user:word@agent.example:8443/a/../b?c=d?e/f#g?h/i");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->scheme, "https");
    EXPECT_EQ(parts->userInfo, "user:word");
    EXPECT_EQ(parts->host, "agent.example");
    EXPECT_EQ(parts->port, "8443");
    EXPECT_EQ(parts->path, "/a/../b");
    EXPECT_EQ(parts->query, "c=d?e/f");
    EXPECT_EQ(parts->fragment, "g?h/i");
}

TEST(UrlSyntax, TellsMissingPartsFromEmptyOnes)
{
    const auto bare = splitURL("https://agent.example");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->userInfo);
    EXPECT_FALSE(bare->port);
    EXPECT_EQ(bare->path, "");
    EXPECT_FALSE(bare->query);
    EXPECT_FALSE(bare->fragment);

    const auto empty = splitURL("https://@agent.example:?#");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->userInfo, "");
    EXPECT_EQ(empty->host, "agent.example");
    EXPECT_EQ(empty->port, "");
    EXPECT_EQ(empty->path, "");
    EXPECT_EQ(empty->query, "");
    EXPECT_EQ(empty->fragment, "");
}

TEST(UrlSyntax, SplitsAddressesInBrackets)
{
    const auto parts = splitURL("https://[2001:db8::7]:8443/x");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->host, "[2001:db8::7]");
    EXPECT_EQ(parts->port, "8443");
    const auto withoutPort = splitURL("https://[::1]/x:y");
    ASSERT_TRUE(withoutPort);
    EXPECT_EQ(withoutPort->host, "[::1]");
    EXPECT_FALSE(withoutPort->port);
}

TEST(UrlSyntax, ReferencesNeedNoSchemeAndNoHost)
{
    for (const char *text :
         {"https://agent.example/x", "mailto:agent", "owner/repository",
          "/owner/repository?tab=1#top", "//agent.example", "?a", "#b", "https:///x", "%41"}) {
        EXPECT_TRUE(isURLReference(text)) << text;
    }
}

TEST(UrlSyntax, WhatTheStandardWantsEscapedIsNoReference)
{
    for (const char *text : {"", "owner repository", "https://agent.example/a b", "h\u00e9",
                             "https://agent.example/[1]", "https://[::1", "100%", "a:b:c/<d>", "\n",
                             "1https://agent.example"}) {
        EXPECT_FALSE(isURLReference(text)) << text;
    }
}

TEST(UrlSyntax, TakesIdentifiersOfAnyLength)
{
    std::string url(base);
    url.append(5'000'000, 'a');
    EXPECT_TRUE(isAbsoluteURL(url));
    EXPECT_FALSE(isAbsoluteURL(url + ' '));
}

} // namespace
} // namespace trellisport
