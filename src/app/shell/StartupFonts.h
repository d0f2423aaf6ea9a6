#pragma once
// The font cache and the seven fonts of start-up. The cache is created
// empty before the fonts and deleted by ShutDown; the fonts belong to the
// entry function, which loads them in a fixed order and destroys them after
// the main loop has ended.
namespace qz {

void CreateFontCache();
// garamond14, garamond14bold, garamond24bold, arial10, garamond20bold,
// garamond18bold, arial8; the coin picture is '$' in garamond14,
// garamond14bold and garamond20bold.
void LoadStartupFonts();
void DestroyStartupFonts();
void DeleteFontCache();

}  // namespace qz
