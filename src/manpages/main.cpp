// varnello-man-pages FOLDER VERSION DATE: writes the manual pages of the installed programs
// (varnello.1, varnello-cli.1, varnello-thumbnailer.1, varnello-tmpview.1) into FOLDER, their
// commands and options from the tables --help prints.
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/usage_table.h"
#include "platform/host_archive.h"
#include "platform/usage_table.h"
#include "shell/usage_table.h"
#include "thumbnailer/usage_table.h"
#include "viewer/image_listing.h"

namespace {

using namespace varnello;

// Text as roff reads it: a backslash printed as one, a dash before an option's name or alone
// as a minus sign (so that it can be searched for and copied), no line taken for a request.
std::string Roff(std::string_view text) {
    std::string out;
    bool lineStart = true;
    char before = ' ';
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (before == ' ' || before == '-' || before == '[' || before == '(' ||
                                before == '\n' || before == '|')) {
            out += "\\-";
        } else {
            out += c;
        }
        lineStart = c == '\n';
        before = c;
    }
    return out;
}

std::string Bold(std::string_view text) {
    return "\\fB" + Roff(text) + "\\fR";
}

std::string Italic(std::string_view text) {
    return "\\fI" + Roff(text) + "\\fR";
}

// What a page is made of; the sections left empty are left out.
struct Page {
    std::string name;
    std::string summary;
    std::vector<std::string> synopsis;  // after the program's name
    std::string description;            // roff
    std::string commands;               // roff
    std::string options;                // roff
    std::string formats;                // roff
    std::string exitStatus;             // roff
    std::string files;                  // roff
    std::string examples;               // roff
    std::string seeAlso;                // roff
};

std::string Section(const char* title, const std::string& body) {
    return body.empty() ? std::string() : std::string(".SH \"") + title + "\"\n" + body;
}

// A tagged paragraph: the tag on a line of its own, the text indented under it.
std::string Tagged(const std::string& tag, std::string_view text) {
    return ".TP\n" + tag + "\n" + Roff(text) + "\n";
}

std::string OptionTag(const platform::UsageOption& row) {
    const bool option = row.name[0] == '-';
    std::string tag = option ? Bold(row.name) : Italic(row.name);
    if (row.argument[0] != '\0')
        tag += " " + Italic(row.argument);
    return tag;
}

template <size_t N>
std::string OptionRows(const platform::UsageOption (&rows)[N]) {
    std::string body;
    for (const platform::UsageOption& row : rows)
        body += Tagged(OptionTag(row), row.text);
    return body;
}

std::string Paragraphs(std::initializer_list<std::string_view> paragraphs) {
    std::string body;
    for (const std::string_view paragraph : paragraphs)
        body += (body.empty() ? "" : ".PP\n") + Roff(paragraph) + "\n";
    return body;
}

std::string Example(std::string_view what, std::string_view command) {
    return ".PP\n" + Roff(what) + "\n.PP\n.RS\n.EX\n" + Roff(command) + "\n.EE\n.RE\n";
}

// The formats read, one paragraph each with the extensions of its files.
std::string FormatsRead() {
    std::string body;
    for (const viewer::FormatNaming& format : viewer::FormatsRead()) {
        std::string names;
        for (const std::string& extension : format.extensions)
            names += (names.empty() ? "" : ", ") + Bold("." + extension);
        for (const std::string& prefix : format.prefixes)
            names += (names.empty() ? "" : ", ") + Bold(prefix) + Italic("NAME");
        body += ".TP\n" + Bold(format.name) + "\n" + names + "\n";
    }
    std::string archives;
    for (const std::string_view extension : platform::ArchiveExtensions())
        archives += (archives.empty() ? "" : ", ") + Bold("." + std::string(extension));
    body += ".PP\n" +
            Roff(
                "A # in an extension stands for any digit. An image may also be read inside a "
                "host archive:") +
            "\n" + archives + ".\n";
    return body;
}

std::string Render(const Page& page, const std::string& version, const std::string& date) {
    std::string upper;
    for (const char c : page.name)
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    std::string text =
        ".TH " + upper + " 1 \"" + date + "\" \"Varnello " + version + "\" \"User Commands\"\n";
    text += ".SH NAME\n" + Roff(page.name) + " \\- " + Roff(page.summary) + "\n";
    std::string synopsis = ".nh\n.ad l\n";
    for (const std::string& form : page.synopsis)
        synopsis += ".HP\n" + Bold(page.name) + " " + Roff(form) + "\n";
    synopsis += ".ad\n.hy\n";
    text += Section("SYNOPSIS", synopsis);
    text += Section("DESCRIPTION", page.description);
    text += Section("COMMANDS", page.commands);
    text += Section("OPTIONS", page.options);
    text += Section("FORMATS READ", page.formats);
    text += Section("EXIT STATUS", page.exitStatus);
    text += Section("FILES", page.files);
    text += Section("EXAMPLES", page.examples);
    text += Section("SEE ALSO", page.seeAlso);
    return text;
}

std::vector<std::string> SynopsisLines(std::string_view forms) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= forms.size()) {
        const size_t end = std::min(forms.find('\n', start), forms.size());
        lines.emplace_back(forms.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

Page CliPage() {
    Page page;
    page.name = "varnello-cli";
    page.summary = "list and read Commodore disk images from the command line";
    for (const platform::UsageCommand& command : cli::kCommands) {
        for (std::string& line : SynopsisLines(command.synopsis))
            page.synopsis.push_back(std::move(line));
    }
    page.synopsis.push_back("--help | --version");
    page.description = Paragraphs({
        "varnello-cli reads Commodore disk images, tape images and file containers the way the "
        "desktop program varnello(1) does, for scripts: it lists their directories, writes their "
        "files as they are or as the program's views show them (a BASIC listing, a disassembly, "
        "a hex dump, PETSCII or screen-code text, a picture), saves them out, draws block maps "
        "and checks disks. Commands that take PATH... read whole collections (folders searched "
        "below, and archives) on several threads.",
        "Nothing is ever written to an image. A ROW counts the directory's entries from 0, in "
        "the order the list shows them after any --sort. An image inside a host archive is "
        "named by the archive when it holds one, or as ARCHIVE/MEMBER.",
    });
    for (const platform::UsageCommand& command : cli::kCommands)
        page.commands += Tagged(
            Bold(command.name),
            platform::ReplaceAll(command.text, cli::kFormatsPlaceholder, "the formats below"));
    for (const platform::UsageOption& row : cli::kImagePaths)
        page.commands += Tagged(OptionTag(row), row.text);
    page.options = OptionRows(cli::kOptions);
    page.options += Tagged(Bold("--as") + " " + Italic("VIEW"),
                           "with view: the view printed (VIEW as the view command says)");
    page.options += Tagged(Bold("--help"), "print the usage and exit");
    page.options += Tagged(Bold("--version"), "print the version and exit");
    page.formats = FormatsRead();
    page.exitStatus = Tagged(Bold("0"), "success") +
                      Tagged(Bold("1"),
                             "the command ran and failed as it says (a file that cannot be read "
                             "whole, a view that cannot be made); check: something was found; "
                             "grep: no line was found") +
                      Tagged(Bold("2"), "an image was refused or could not be opened") +
                      Tagged(Bold("64"), "a wrong command line");
    page.files = Tagged(Italic("/usr/share/fonts/opentype/unifont"),
                        "the Unifont fonts that the picture view draws PETSCII screens with") +
                 Tagged(Bold("tmpview"),
                        "a program of that name on PATH converts Turbo Macro Pro sources instead "
                        "of the decoder built in");
    page.examples =
        Example("List a disk's directory:", "varnello-cli dir game.d64") +
        Example("Print the BASIC listing of the first file, sorted by name:",
                "varnello-cli view --sort name --as basic game.d64 0") +
        Example("List every image below a folder as JSON Lines, with the files' digests:",
                "varnello-cli ls --json --hash ~/c64") +
        Example("Save every file of a disk into a folder:",
                "varnello-cli extract --to out game.d64") +
        Example("Check the disks of a collection:", "varnello-cli check disks/*.d64");
    page.seeAlso = Roff("varnello(1), varnello-thumbnailer(1), varnello-tmpview(1)") + "\n";
    return page;
}

Page WindowPage() {
    Page page;
    page.name = "varnello";
    page.summary = "read-only viewer for Commodore disk images";
    page.synopsis = {"[IMAGE | ARCHIVE | FOLDER]", "--help | --version"};
    page.description = Paragraphs({
        "varnello shows the header and directory of a Commodore disk image, tape image or file "
        "container, and any of its files as a BASIC listing, a 6502 disassembly, a hex dump, "
        "PETSCII or screen-code text or a picture. A folder or an archive of several images "
        "opens as a collection, whose images can be searched by name or contents. Files and "
        "views can be saved out; nothing is ever written to an image.",
        "Open an image with File > Open or drop it on the window, pick a file in the list and "
        "switch views with the buttons at the top; F1 shows the instructions page.",
    });
    page.options = OptionRows(shell::kArguments) + OptionRows(shell::kOptions);
    page.formats = FormatsRead();
    page.exitStatus =
        Tagged(Bold("0"), "the window was closed, or the help or version was printed") +
        Tagged(Bold("64"), "a wrong command line");
    const std::string folder = "$XDG_DATA_HOME/Varnello/";
    page.files =
        Tagged(Italic(folder),
               "the data folder (~/.local/share/Varnello/ when XDG_DATA_HOME is not set); when it "
               "cannot be written, pages are shown from memory") +
        Tagged(Italic(folder + "instructions.html"), "the instructions page") +
        Tagged(Italic(folder + "view.html"), "the page of the BASIC view, deleted at exit") +
        Tagged(Italic(folder + "source.prg"),
               "a Turbo Macro Pro source handed to a tmpview on PATH, deleted at exit") +
        Tagged(Italic(folder + "source.txt"), "the text that tmpview wrote, deleted at exit") +
        Tagged(Italic(folder + "recent-images"), "the images and folders opened last") +
        Tagged(Italic(folder + "character-settings"),
               "View > Commodore Characters and the character set chosen") +
        Tagged(Italic(folder + "window-settings.ini"),
               "the window's size and place, the dividers, the list's columns and the open "
               "collection");
    page.examples = Example("Open a disk image:", "varnello game.d64") +
                    Example("Open a folder of images as a collection:", "varnello ~/c64");
    page.seeAlso = Roff("varnello-cli(1), varnello-thumbnailer(1), varnello-tmpview(1)") + "\n";
    return page;
}

Page ThumbnailerPage() {
    Page page;
    page.name = "varnello-thumbnailer";
    page.summary = "draw a Commodore disk image's directory for file managers";
    page.synopsis = {"-s SIZE INPUT OUTPUT", "--help | --version"};
    page.description = Paragraphs({
        "varnello-thumbnailer writes a PNG picture of the directory of the disk image INPUT as "
        "the machine lists it, its longer side SIZE pixels, to OUTPUT. File managers run it "
        "through the thumbnailer entry that the package installs. Doubtful images are drawn "
        "all the same; OUTPUT is replaced whole or not at all.",
    });
    page.options = OptionRows(thumbnailer::kOptions);
    page.formats = FormatsRead();
    page.exitStatus = Tagged(Bold("0"), "the picture was written") +
                      Tagged(Bold("1"), "INPUT cannot be read (no OUTPUT is written)") +
                      Tagged(Bold("64"), "a wrong command line");
    page.files = Tagged(Italic("/usr/share/fonts/opentype/unifont"),
                        "the Unifont fonts the glyphs come from, or the folder "
                        "$VARNELLO_UNIFONT_DIR; a character missing from them is drawn as a "
                        "filled cell") +
                 Tagged(Italic("/usr/share/thumbnailers/varnello.thumbnailer"),
                        "tells file managers which types of file it draws");
    page.examples =
        Example("Draw a 256-pixel thumbnail:", "varnello-thumbnailer -s 256 game.d64 game.png");
    page.seeAlso = Roff("varnello(1), varnello-cli(1)") + "\n";
    return page;
}

Page TmpviewPage() {
    Page page;
    page.name = "varnello-tmpview";
    page.summary = "print the text of a Turbo Macro Pro source";
    page.synopsis = {"FILE", "--version"};
    page.description = Paragraphs({
        "varnello-tmpview writes the text of the Turbo Macro Pro saved source FILE (the file's "
        "bytes with their load address) to standard output, or a line saying that FILE is not a "
        "source it can decode. It is the decoder that varnello(1) and varnello-cli(1) use in "
        "process, as a program of its own.",
    });
    page.options = Tagged(Bold("--version"), "print the version and exit");
    page.exitStatus = Tagged(Bold("0"), "the text or the failure line was written") +
                      Tagged(Bold("2"), "FILE cannot be read") +
                      Tagged(Bold("64"), "a wrong command line");
    page.seeAlso = Roff("varnello(1), varnello-cli(1)") + "\n";
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: varnello-man-pages FOLDER VERSION DATE\n";
        return 64;
    }
    const std::string folder = argv[1];
    for (const Page& page : {WindowPage(), CliPage(), ThumbnailerPage(), TmpviewPage()}) {
        const std::string path = folder + "/" + page.name + ".1";
        std::ofstream out(path, std::ios::binary);
        out << Render(page, argv[2], argv[3]);
        if (!out.flush()) {
            std::cerr << "varnello-man-pages: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
