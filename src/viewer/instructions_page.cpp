#include "viewer/instructions_page.h"

#include "platform/text.h"

namespace varnello::viewer {

namespace {

constexpr std::string_view kAddedHeading = "\t<h3>Added in this version</h3>";

}  // namespace

const std::string_view InstructionsPage = R"(<!DOCTYPE html>
<html lang="en">
<head>
	<meta charset="utf-8" />
	<title>Varnello</title>
	<style>
		body { margin: 10px; font-family: Verdana, sans-serif; font-size: 10pt; }
		p { line-height: 1.3; }
		table { border-collapse: collapse; }
		td { vertical-align: top; padding: 5px; }
	</style>
</head>
<body>
	<h1 style="text-align: center">Varnello</h1>
	<p>Browse D64 and D71 disk image files. Varnello can parse and display the following:</p>
	<ul>
		<li>Directory contents</li>
		<li>BASIC programs:
			<ul>
				<li>BASIC V2.0</li>
				<li>BASIC V7.0</li>
				<li>Epyx Toolkit BASIC</li>
				<li>Simons' BASIC</li>
				<li>SuperExpander (VIC &amp; C64)</li>
				<li>Vision BASIC</li>
			</ul>
		</li>
		<li>6502 machine language programs (disassembly)</li>
		<li>Fast Assembler</li>
		<li>GEOS user created files</li>
		<li>Turbo Macro Pro sources, as text (see the note at the end)</li>
		<li>Word processor and text documents</li>
	</ul>
	<p>Files can be viewed and saved out of an image; disk images are never changed.</p>
	<p>Spreadsheet and database files are not parsed; their text can still be read in the Hex, PETSCII or ScrCode view. GEOS applications and GEOS files are not parsed either: only their file information is shown.</p>
	<h3>USAGE:</h3>
	<p>Open a disk image with File&rarr;New, or drop the image file onto this window. The files on the disk are listed in the left pane.</p>
	<p>The list first shows the files in the order of the directory on track 18. Click a column header to sort the list in ascending order by that column; the REVERT button at the bottom right of the list puts it back into directory order.</p>
	<h3>VIEW FILES:</h3>
	<p>Click a file to show it in the viewing pane; the buttons at the top choose the view. The box at the top right shows the address where the file starts. In Assembly view you can type another address there and press Enter to disassemble from it, in decimal or in hexadecimal after a dollar sign:</p>
	<table>
		<tr><td>Decimal:</td><td>49152</td></tr>
		<tr><td>Hexadecimal:</td><td>$C000</td></tr>
	</table>
	<table border="1">
		<tr><td>BASIC</td><td>BASIC listings, colour coded, with the keywords of Simons' BASIC and Super Expander.<br><i>Epyx Toolkit BASIC programs need BASIC Tokens&rarr;Epyx BASIC from the menu bar. The tokens go back to the default when a new disk image is loaded.</i></td></tr>
		<tr><td>Assembly</td><td>6502 disassembly, with common kernal routines and addresses labelled.</td></tr>
		<tr><td>Hex</td><td>The bytes in hexadecimal, with their PETSCII and screen-code characters as in upper/lower-case mode; graphic characters are not shown.</td></tr>
		<tr><td>PETSCII</td><td>The text of the PETSCII characters only. The default for SEQ files; it can be chosen for any file.</td></tr>
		<tr><td>ScrCode</td><td>The text of the screen-code characters only, for word processor files and any file that keeps its text as screen codes.</td></tr>
	</table>
	<p>What the viewing pane shows can be selected and copied with CTRL+C, and pasted into other applications with CTRL+V.</p>
	<p>To display these instruction again, select <i>File&rarr;Close </i>from the menu.</p>
	<h3>Note: Turbo Macro Pro files</h3>
	<p>Turbo Macro Pro sources are shown as text in the PETSCII view. Varnello runs a converter program named tmpview when one is on your PATH, and otherwise decodes the sources itself.</p>
	<h3>Added in this version</h3>
	<ul>
		<li>Every format read: D64, D71, D81, D80, D82, G64, G71, X64, NIB, T64, Lynx, PC64 (P00), loose PRG files, CMD D1M, D2M, D4M and DNP, GEOS Convert files, ARC/SDA, Arkive, LBR and Zipcode</li>
		<li>Folders of images (File&rarr;Open Folder) and images inside zip, 7z, tar, gz, bz2, xz and LHA archives</li>
		<li>The search box finds file names in the open image, or across every image of the folder open</li>
		<li>Find in a view with CTRL+F</li>
		<li>File&rarr;Save File As and File&rarr;Save View As write a file or a view out of the image</li>
		<li>View&rarr;Block Map shows which blocks of the disk are used</li>
		<li>View&rarr;Commodore Characters draws names and text as the machine does</li>
		<li>The Picture view shows pictures, PETSCII screens, character sets and sprites</li>
		<li>F1 (Help&rarr;Instructions) shows this page again</li>
	</ul>
</body>
</html>
)";

std::string InstructionsPageWith(std::string_view converterNote) {
    std::string page(InstructionsPage);
    if (converterNote.empty())
        return page;
    std::string paragraph = "\t<p>";
    platform::AppendHtmlEscaped(paragraph, converterNote);
    paragraph += "</p>\n";
    // The note belongs with the Turbo Macro Pro section, before the section of what was added.
    page.insert(page.find(kAddedHeading), paragraph);
    return page;
}

}  // namespace varnello::viewer
