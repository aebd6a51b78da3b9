// Listings painted from their value must read exactly as the rich-text browser shows their page:
// the same text, in the same colours, for every listing of the corpus and for Vision BASIC banks.
#include "render/listing_page.h"

#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "render/basic_listing.h"
#include "render/basic_tables.h"
#include "render/vision_basic.h"
#include "shell/explorer.h"
#include "shell/line_view.h"
#include "shell/listing_text.h"
#include "support/corpus.h"
#include "support/viewer_fixture.h"

using namespace varnello;

namespace {

// A BASIC V2 program at $0801 from tokenised lines.
std::vector<uint8_t> Program(const std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    uint16_t address = 0x0801;
    uint16_t number = 10;
    for (const std::string& content : lines) {
        // The link names where the next line starts: two link bytes, two number bytes, the content
        // and its closing zero. For the content "\x99\x5e", the first line runs from $0801 to
        // $0801 + 4 + 2 + 1 = $0808.
        address = static_cast<uint16_t>(address + 4 + content.size() + 1);
        // The high byte of the line number is a fixed 0, so the numbers hold only up to 250, which
        // is 25 lines.
        bytes.insert(bytes.end(),
                     {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                      static_cast<uint8_t>(number), 0});
        bytes.insert(bytes.end(), content.begin(), content.end());
        bytes.push_back(0);
        number = static_cast<uint16_t>(number + 10);
    }
    // A link of zero in place of a next line ends the program; with no lines at all, these two
    // bytes are the whole result.
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// The colour of every character of a plain text: its name, or empty for the default colour.
using Colours = std::vector<QString>;

// Fragment positions count from the start of the document, as indexes into its plain text do, so a
// fragment's colour can be stored by position. The breaks between blocks belong to no fragment and
// stay empty. Positions from size onwards are dropped.
Colours BrowserColours(const QTextDocument& document, qsizetype size) {
    Colours colours(static_cast<size_t>(size));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QBrush brush = fragment.charFormat().foreground();
            const QString name = brush.style() == Qt::NoBrush ? QString() : brush.color().name();
            for (int i = 0; i < fragment.length(); ++i) {
                const qsizetype at = fragment.position() + i;
                if (at < size)
                    colours[static_cast<size_t>(at)] = name;
            }
        }
    }
    return colours;
}

// Run positions index the whole text, not a line, and must lie inside it, since nothing here
// checks them. Where two runs overlap, the later one wins.
Colours ViewColours(const shell::StyledText& text) {
    Colours colours(static_cast<size_t>(text.text.size()));
    for (const shell::LineView::ColorRun& run : text.runs) {
        for (int i = run.start; i < run.start + run.length; ++i) {
            colours[static_cast<size_t>(i)] = run.color.name();
        }
    }
    return colours;
}

// Empty when the window shows the listing as the browser shows its page; else what differs.
QString Difference(const platform::StyledListing& listing) {
    const std::string page = render::ListingPage(listing);
    QTextDocument document;
    document.setHtml(QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size())));
    const QString browserText = document.toPlainText();
    const shell::StyledText shown = shell::ListingText(listing);
    // The text is compared first because the colours are matched index by index, which has a
    // meaning only for equal texts. Past this check both colour lists have the same length.
    if (shown.text != browserText) {
        qsizetype at = 0;
        while (at < shown.text.size() && at < browserText.size() &&
               shown.text[at] == browserText[at])
            ++at;
        // The excerpts are 40 characters long and begin 20 before the difference, or at the start
        // of the text: a difference at 50 shows 30 to 69, one at 5 shows 0 to 39. Both go into one
        // arg call, so a percent sign in a listing is not taken for a placeholder.
        return QString("text from %1: window \"%2\", browser \"%3\"")
            .arg(at)
            .arg(shown.text.mid(at - 20 < 0 ? 0 : at - 20, 40),
                 browserText.mid(at - 20 < 0 ? 0 : at - 20, 40));
    }
    const Colours browser = BrowserColours(document, browserText.size());
    const Colours view = ViewColours(shown);
    for (qsizetype i = 0; i < browserText.size(); ++i) {
        // A line break shows no colour, so whatever either side holds for it is ignored.
        if (browserText[i] != u'\n' && browser[i] != view[i]) {
            return QString("colour at %1 of \"%2\": window %3, browser %4")
                .arg(i)
                .arg(browserText.mid(i - 10 < 0 ? 0 : i - 10, 20), view[i], browser[i]);
        }
    }
    return {};
}

// A Vision BASIC file of two banks with header texts; line contents hold blanks, markup
// characters, the pound sign, arrows and pi.
const std::vector<uint8_t> kTwoBanks = {
    1,    2,   3,                                                 // skipped
    ' ',  'T', ' ',  ' ',  0x1C, '<', 0x5C, 0,                    // Section Title
    'A',  0,                                                      // Author
    0,                                                            // Date/Version
    'D',  ' ', 0,                                                 // Description
    0x00,                                                         // skipped
    10,   0,   0x00, 0x99, ' ',  ' ', 'A',  0xCB, 0x5E, 0x5F, 0,  // 10 print  a status
    20,   0,   0x00, '"',  ' ',  ' ', '"',  0xFE, 0x80, ' ',  0,  // 20 "  " adc
    0,    0,   0,                      // end of bank 0; bank 1 skips these three bytes
    0x05, 'U', 0,    0,    0,    0,    // Section Title {wht}u, three empty texts
    0x00,                              // skipped
    30,   0,   0x00, 0x80, 0xFF, ' ',  // 30 end pi
    0,    0,   0,                      // end of bank 1
};

}  // namespace

// Each test builds a listing with a renderer and hands it to Difference, whose empty answer means
// that window and browser agree; any other answer is the failure message.
class ListingPageTest : public QObject {
    Q_OBJECT

  private slots:
    void readsAsTheBrowserShowsIt_data() {
        QTest::addColumn<QByteArrayList>("lines");
        // The literal is split before the digits because a hex escape takes in all hex digits that
        // follow: "\xb2" and "1" written together would be read as one escape, \xb21.
        QTest::newRow("keywords and strings") << QByteArrayList{"\x99\"HELLO\"",
                                                                "\x81I\xb2"
                                                                "1\xa4"
                                                                "10:\x82"};
        QTest::newRow("blanks in and out of quotes")
            << QByteArrayList{"\x99\"A    B\"   :  \x8f   SPACED  OUT  "};
        QTest::newRow("markup characters") << QByteArrayList{"\x8bX\xb3\x31\xa7\x99\"<&>\""};
        QTest::newRow("arrows, pound and pi")
            << QByteArrayList{"\x99\"\x5e\x5f\x5c\x7e\xff\xa8\xa9\"\xae\x06"};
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
        QCOMPARE(Difference(listing.listing), QString());
        // Two texts wholly in the default colour would also compare equal, so each row must yield
        // at least one coloured run for the colour check to count.
        QVERIFY(!shell::ListingText(listing.listing).runs.empty());
    }

    void visionBasicReadsAsTheBrowserShowsIt() {
        // The file is cut after every byte, from nothing up to its full length, so that it also
        // ends inside header texts, line numbers and line contents. A truncated file must still
        // read alike in both.
        for (size_t size = 0; size <= kTwoBanks.size(); ++size) {
            const std::vector<uint8_t> prefix(kTwoBanks.begin(), kTwoBanks.begin() + size);
            // The name holds markup characters, a pound sign and a no-break space, so wherever the
            // listing shows it, its escaping is tested too.
            const render::VisionListing listing =
                render::ListVisionBasicProgram(prefix, "a<b> & \u00A3\u00A0 c.vis");
            const QString difference = Difference(listing.listing);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QString("%1 bytes: ").arg(size) + difference));
        }
    }

    // Every listing of the corpus, in both keyword modes, as the window lists it.
    void everyCorpusListingReadsAsTheBrowserShowsIt() {
        const std::vector<std::string> images = test::CorpusImages();
        if (images.empty())
            QSKIP("no corpus images");
        int listings = 0;
        for (const std::string& image : images) {
            // A harness for each image starts in the first keyword mode, so the switch made for
            // the second pass does not carry over to the next image.
            test::ViewerHarness h;
            QVERIFY(h.dialog.OpenImageFile(image) != viewer::OpenResult::Refused);
            for (const bool epyx : {false, true}) {
                if (epyx)
                    h.dialog.OnEpyxBasic();
                for (int row = 0; row < h.window.ListItemCount(); ++row) {
                    h.Select(row);
                    if (!h.window.listing())
                        continue;
                    ++listings;
                    // Difference builds its page from the listing itself, so this check ties that
                    // page to the one the window really produced.
                    QCOMPARE(h.Page(), render::ListingPage(*h.window.listing()));
                    const QString difference = Difference(*h.window.listing());
                    if (!difference.isEmpty())
                        QFAIL(qPrintable(QString::fromStdString(image) +
                                         QString(" row %1: ").arg(row) + difference));
                }
            }
        }
        // A row listed in both modes counts twice. Without this floor the test would pass if the
        // images opened but gave hardly any listings.
        QVERIFY(listings > 600);
    }

    void listingsArePaintedOtherPagesBrowsed() {
        shell::CExplorer1 explorer;
        explorer.show();
        const render::BasicListing listing = render::ListBasicProgram(Program({"\x99\x5e"}), false);
        // The page goes in first, so that ShowListing has to bring the listing view to the top
        // over a browser already in use.
        explorer.ShowPage(render::ListingPage(listing.listing));
        explorer.ShowListing(listing.listing);
        QCOMPARE(explorer.currentWidget(), explorer.listingView());
        QCOMPARE(explorer.PlainText(), shell::ListingText(listing.listing).text);
        // The expected text is spelled out here because the line above compares against
        // ListingText, which the view may share, and would miss a mistake in it.
        QCOMPARE(explorer.PlainText(), QString("10 print \u2191\n"));
        explorer.ShowPage(std::string(render::BasicFailurePage));
        QCOMPARE(explorer.currentWidget(), explorer.browser());
        QVERIFY(explorer.PlainText().contains("Unable to display as a BASIC program"));
    }
};

// The test class is seen only in this file, so the program's main runs it through this function
// and adds the returned number of failed tests to its total.
int RunListingPageTests(int argc, char** argv) {
    ListingPageTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "listing_page_test.moc"
