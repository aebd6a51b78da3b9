// Listing pages shown as styled lines must read exactly as the rich-text browser shows them.
#include "shell/listing_page.h"

#include <QTest>
#include <QTextBrowser>

#include "render/basic_listing.h"
#include "render/basic_tables.h"

using namespace varnello;

namespace {

// A BASIC V2 program at $0801 from tokenised lines.
std::vector<uint8_t> Program(const std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    uint16_t address = 0x0801;
    uint16_t number = 10;
    for (const std::string& content : lines) {
        address = static_cast<uint16_t>(address + 4 + content.size() + 1);
        bytes.insert(bytes.end(),
                     {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                      static_cast<uint8_t>(number), 0});
        bytes.insert(bytes.end(), content.begin(), content.end());
        bytes.push_back(0);
        number = static_cast<uint16_t>(number + 10);
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

}  // namespace

class ListingPageTest : public QObject {
    Q_OBJECT

  private slots:
    void readsAsTheBrowserShowsIt_data() {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("keywords and strings") << QByteArrayList{"\x99\"HELLO\"",
                                                                "\x81I\xb2"
                                                                "1\xa4"
                                                                "10:\x82"};
        QTest::newRow("blanks in and out of quotes")
            << QByteArrayList{"\x99\"A    B\"   :  \x8f   SPACED  OUT"};
        QTest::newRow("markup characters") << QByteArrayList{"\x8bX\xb3\x31\xa7\x99\"<&>\""};
        QTest::newRow("control codes in quotes") << QByteArrayList{"\x99\"\x93\x1c\x05\x11\x12X\""};
        QTest::newRow("a line longer than the view")
            << QByteArrayList{"\x99\"" + QByteArray(200, 'W') + "\""};
    }

    void readsAsTheBrowserShowsIt() {
        QFETCH(QByteArrayList, lines);
        std::vector<std::string> contents;
        for (const QByteArray& line : lines) {
            contents.push_back(line.toStdString());
        }
        const render::BasicListing listing = render::ListBasicProgram(Program(contents), false);
        QVERIFY(!listing.failed);
        const auto styled = shell::ParseListingPage(listing.page);
        QVERIFY(styled);
        QTextBrowser browser;
        browser.setHtml(QString::fromStdString(listing.page));
        QCOMPARE(styled->text, browser.toPlainText());
        // Keywords keep their colour.
        QVERIFY(!styled->runs.empty());
        QCOMPARE(styled->runs.front().color, QColor("blue"));
    }

    void otherPagesAreLeftToTheBrowser() {
        QVERIFY(!shell::ParseListingPage(render::BasicFailurePage));
        QVERIFY(!shell::ParseListingPage("<html><body><h3>Nothing to display</h3></body></html>"));
        QVERIFY(!shell::ParseListingPage(std::string(render::BasicPageHead) +
                                         "<p>10 <table></table></p></body></html>"));
    }
};

int RunListingPageTests(int argc, char** argv) {
    ListingPageTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "listing_page_test.moc"
