/*
 * Holds the colour values of the theme catalogue: one constant row per appearance, filled in
 * during static initialisation. The rows come in pairs, a dark appearance and then its light
 * partner, and the pairs follow the order of the families table, so solarized, at index 6 there,
 * has rows 12 and 13 here. Colours carry no labels; their position alone decides which Palette
 * member Palette::from copies them into. In each row surface0 is lighter than base, which is
 * lighter than mantle and then crust, for light appearances too. Static objects in other files
 * cannot rely on the table being filled yet.
 */
#include "ThemeCatalogue.h"

namespace varnik::theme
{
    namespace
    {
        // Wraps the juce::Colour constructor, which is explicit and so would not accept a bare
        // number inside the nested braces. The value is read as alpha, red, green, blue:
        // 0xffcba6f7 gives alpha 255, red 203, green 166 and blue 247. Write all eight digits,
        // because a six-digit value would have alpha 0 and paint nothing. The compiler rejects a
        // row with too many colours but accepts one with too few, and the slots left over at its
        // end become transparent black. A colour left out in the middle also moves each later one
        // into the wrong slot.
        juce::Colour argb (juce::uint32 value) { return juce::Colour (value); }
    }

    // Each row: id, display name, dark flag, then the 26 colours in slot order.
    const std::array<AppearanceInfo, numAppearances> appearances { {
        { "catppuccin-mocha", "Catppuccin Mocha", true,
            { {
              argb (0xfff5e0dc), argb (0xfff2cdcd), argb (0xfff5c2e7), argb (0xffcba6f7), argb (0xfff38ba8), argb (0xffeba0ac),
              argb (0xfffab387), argb (0xfff9e2af), argb (0xffa6e3a1), argb (0xff94e2d5), argb (0xff89dceb), argb (0xff74c7ec),
              argb (0xff89b4fa), argb (0xffb4befe), argb (0xffcdd6f4), argb (0xffbac2de), argb (0xffa6adc8), argb (0xff9399b2),
              argb (0xff7f849c), argb (0xff6c7086), argb (0xff585b70), argb (0xff45475a), argb (0xff313244), argb (0xff1e1e2e),
              argb (0xff181825), argb (0xff11111b) } } },
        { "catppuccin-latte", "Catppuccin Latte", false,
            { {
              argb (0xffdc8a78), argb (0xffdd7878), argb (0xffea76cb), argb (0xff8839ef), argb (0xffd20f39), argb (0xffe64553),
              argb (0xfffe640b), argb (0xffdf8e1d), argb (0xff40a02b), argb (0xff179299), argb (0xff04a5e5), argb (0xff209fb5),
              argb (0xff1e66f5), argb (0xff7287fd), argb (0xff4c4f69), argb (0xff5c5f77), argb (0xff6c6f85), argb (0xff7c7f93),
              argb (0xff8c8fa1), argb (0xff9ca0b0), argb (0xffacb0be), argb (0xffbcc0cc), argb (0xfff6f8fc), argb (0xffeff1f5),
              argb (0xffe6e9ef), argb (0xffdce0e8) } } },
        { "dracula", "Dracula", true,
            { {
              argb (0xfff9d7d3), argb (0xfffbb7b3), argb (0xffff79c6), argb (0xffbd93f9), argb (0xffff5555), argb (0xffff678e),
              argb (0xffffb86c), argb (0xfff1fa8c), argb (0xff50fa7b), argb (0xff76efd0), argb (0xff8be9fd), argb (0xff98d4fc),
              argb (0xff62b6ee), argb (0xffd6acff), argb (0xfff8f8f2), argb (0xffdadde2), argb (0xffbcc2d3), argb (0xff9ea8c3),
              argb (0xff808db4), argb (0xff6272a4), argb (0xff535d7f), argb (0xff44475a), argb (0xff343746), argb (0xff282a36),
              argb (0xff21222c), argb (0xff191a21) } } },
        { "alucard", "Alucard", false,
            { {
              argb (0xffdb7464), argb (0xffd56151), argb (0xffa3144d), argb (0xff644ac9), argb (0xffcb3a2a), argb (0xffb7273c),
              argb (0xffa34d14), argb (0xff846e15), argb (0xff14710a), argb (0xff096c65), argb (0xff036a96), argb (0xff047fb4),
              argb (0xff345ab0), argb (0xff7a64ce), argb (0xff1f1f1f), argb (0xff464335), argb (0xff6c664b), argb (0xff7c7760),
              argb (0xff8c8875), argb (0xff9c9889), argb (0xffaca99e), argb (0xffbcbab3), argb (0xfffefbed), argb (0xfff7f4e6),
              argb (0xffe5e3da), argb (0xffd7d6cb) } } },
        { "everforest-dark", "Everforest Dark", true,
            { {
              argb (0xffd8b4a0), argb (0xffdda295), argb (0xffd5a7b2), argb (0xffd699b6), argb (0xffe67e80), argb (0xffde8c9b),
              argb (0xffe69875), argb (0xffdbbc7f), argb (0xffa7c080), argb (0xff83c092), argb (0xff7eb7cf), argb (0xff95b3b4),
              argb (0xff7fbbb3), argb (0xff99addd), argb (0xffd3c6aa), argb (0xffc0bca7), argb (0xffb0b3a4), argb (0xff9da9a0),
              argb (0xff859289), argb (0xff7a8478), argb (0xff56635f), argb (0xff4f585e), argb (0xff3d484d), argb (0xff2d353b),
              argb (0xff272e33), argb (0xff232a2e) } } },
        { "everforest-light", "Everforest Light", false,
            { {
              argb (0xffd0694a), argb (0xffc15c5d), argb (0xffb869a4), argb (0xffdf69ba), argb (0xfff85552), argb (0xffe66868),
              argb (0xfff57d26), argb (0xffdfa000), argb (0xff8da101), argb (0xff35a77c), argb (0xff389ea1), argb (0xff4487ac),
              argb (0xff3a94c5), argb (0xff7485c1), argb (0xff59666e), argb (0xff66757e), argb (0xff708089), argb (0xff829181),
              argb (0xff939f91), argb (0xffa6b0a0), argb (0xffbdc3af), argb (0xffd9d8c3), argb (0xfffffcf2), argb (0xfff9f5eb),
              argb (0xfff0eee2), argb (0xffebe9dd) } } },
        { "gruvbox-dark", "Gruvbox Dark", true,
            { {
              argb (0xffe7bcb1), argb (0xfffb9d7e), argb (0xffdda1a6), argb (0xffd3869b), argb (0xfffb4934), argb (0xffe76868),
              argb (0xfffe8019), argb (0xfffabd2f), argb (0xffb8bb26), argb (0xff8ec07c), argb (0xff89b38a), argb (0xff458588),
              argb (0xff83a598), argb (0xff8a9eca), argb (0xffebdbb2), argb (0xffd5c4a1), argb (0xffbdae93), argb (0xffa89984),
              argb (0xff928374), argb (0xff7c6f64), argb (0xff665c54), argb (0xff504945), argb (0xff3c3836), argb (0xff282828),
              argb (0xff232425), argb (0xff1d2021) } } },
        { "gruvbox-light", "Gruvbox Light", false,
            { {
              argb (0xffc4604a), argb (0xffbf4352), argb (0xffb16286), argb (0xff8f3f71), argb (0xff9d0006), argb (0xffcc241d),
              argb (0xffaf3a03), argb (0xffb57614), argb (0xff79740e), argb (0xff427b58), argb (0xff579179), argb (0xff458588),
              argb (0xff076678), argb (0xff535696), argb (0xff3c3836), argb (0xff504945), argb (0xff665c54), argb (0xff7c6f64),
              argb (0xff928374), argb (0xffa89984), argb (0xffbdae93), argb (0xffd5c4a1), argb (0xfff9f7ec), argb (0xfff2f0e5),
              argb (0xffedeae0), argb (0xffe8e4da) } } },
        { "retro-dark", "Retro Dark", true,
            { {
              argb (0xfff4d6cc), argb (0xfff2b8b0), argb (0xffd6a3ad), argb (0xffe6d6ae), argb (0xfff08a8a), argb (0xffe07a8a),
              argb (0xfff0a87a), argb (0xffe8d48a), argb (0xff9bd48a), argb (0xff6fd6b4), argb (0xffc4ecfa), argb (0xff3f9fb0),
              argb (0xff5e9ad6), argb (0xff7cc4ec), argb (0xffefe7d3), argb (0xffcdc5ae), argb (0xffa9a28d), argb (0xff7690a8),
              argb (0xff5f7b94), argb (0xff4a6680), argb (0xff334e68), argb (0xff274058), argb (0xff1d3349), argb (0xff14273a),
              argb (0xff0f1f2f), argb (0xff0a1724) } } },
        { "retro-light", "Retro Light", false,
            { {
              argb (0xffa0604c), argb (0xffd9806e), argb (0xff9c4a5e), argb (0xff1f4f80), argb (0xffc23a3a), argb (0xffa8344e),
              argb (0xffc2601e), argb (0xff9a7400), argb (0xff3d8b2f), argb (0xff0f8577), argb (0xff2f9fda), argb (0xff1c6f86),
              argb (0xff2f62a0), argb (0xff4a7fb5), argb (0xff15283a), argb (0xff384c60), argb (0xff4c6176), argb (0xff6f6a5f),
              argb (0xff847e71), argb (0xff9b9483), argb (0xffbdb5a1), argb (0xffcfc8b6), argb (0xfff8f4e9), argb (0xfff1ede2),
              argb (0xffe9e4d7), argb (0xffded8c9) } } },
        { "rose-pine-main", "Ros\xc3\xa9 Pine", true,
            { {
              argb (0xffe6d7d5), argb (0xffebbcba), argb (0xffe3a8bb), argb (0xffc4a7e7), argb (0xffeb6f92), argb (0xffeb96a6),
              argb (0xfff4b57b), argb (0xfff6c177), argb (0xffb8d497), argb (0xff9bd7b9), argb (0xff9ccfd8), argb (0xff31748f),
              argb (0xff4f7fa1), argb (0xffb4b7e1), argb (0xffe0def4), argb (0xffc5c3db), argb (0xffaba7c3), argb (0xff908caa),
              argb (0xff7f7b98), argb (0xff6e6a86), argb (0xff524f67), argb (0xff403d52), argb (0xff26233a), argb (0xff191724),
              argb (0xff16141f), argb (0xff100e15) } } },
        { "rose-pine-dawn", "Ros\xc3\xa9 Pine Dawn", false,
            { {
              argb (0xff6f5956), argb (0xffd7827e), argb (0xffc27a86), argb (0xff907aa9), argb (0xffb4637a), argb (0xffc6727c),
              argb (0xffe2953e), argb (0xffea9d34), argb (0xff83ad64), argb (0xff53a48f), argb (0xff286983), argb (0xff56949f),
              argb (0xff3d6d8b), argb (0xff7984a5), argb (0xff464261), argb (0xff575279), argb (0xff686482), argb (0xff797593),
              argb (0xff88849c), argb (0xff9893a5), argb (0xffb3aeb9), argb (0xffcecacd), argb (0xfffffaf4), argb (0xfff9f3ed),
              argb (0xfff3ece8), argb (0xfff1e8e1) } } },
        { "solarized-dark", "Solarized Dark", true,
            { {
              argb (0xffdd9a76), argb (0xffe58d82), argb (0xffd33682), argb (0xff6c71c4), argb (0xffdc322f), argb (0xffd83459),
              argb (0xffcb4b16), argb (0xffb58900), argb (0xff859900), argb (0xff2aa198), argb (0xff299aab), argb (0xff2792bf),
              argb (0xff268bd2), argb (0xff497ecb), argb (0xff93a1a1), argb (0xff839496), argb (0xff74888d), argb (0xff657b83),
              argb (0xff586e75), argb (0xff446068), argb (0xff30525c), argb (0xff1a434e), argb (0xff073642), argb (0xff002b36),
              argb (0xff00222b), argb (0xff001a20) } } },
        { "solarized-light", "Solarized Light", false,
            { {
              argb (0xffd47246), argb (0xffe16059), argb (0xffd33682), argb (0xff6c71c4), argb (0xffdc322f), argb (0xffd83459),
              argb (0xffcb4b16), argb (0xffb58900), argb (0xff859900), argb (0xff2aa198), argb (0xff299aab), argb (0xff2792bf),
              argb (0xff268bd2), argb (0xff497ecb), argb (0xff50686f), argb (0xff657b83), argb (0xff74888d), argb (0xff839496),
              argb (0xff93a1a1), argb (0xffaab3ae), argb (0xffc1c5bb), argb (0xffd7d6c8), argb (0xfffffcf1), argb (0xfff9f5ea),
              argb (0xfff4f0e5), argb (0xffefece1) } } },
        { "tokyo-night-night", "Tokyo Night", true,
            { {
              argb (0xffe0b4ac), argb (0xffd27584), argb (0xffd988c2), argb (0xffbb9af7), argb (0xfff7768e), argb (0xffdb4b4b),
              argb (0xffff9e64), argb (0xffe0af68), argb (0xff9ece6a), argb (0xff1abc9c), argb (0xff2ac3de), argb (0xff7dcfff),
              argb (0xff7aa2f7), argb (0xff9a9ef7), argb (0xffc0caf5), argb (0xffa9b1d6), argb (0xff979fc5), argb (0xff858cb3),
              argb (0xff737aa2), argb (0xff565f89), argb (0xff414868), argb (0xff3b4261), argb (0xff292e42), argb (0xff1a1b26),
              argb (0xff16161e), argb (0xff0c0e14) } } },
        { "tokyo-night-day", "Tokyo Night Day", false,
            { {
              argb (0xff745e60), argb (0xffbd7c7e), argb (0xffc63fab), argb (0xff9854f1), argb (0xfff52a65), argb (0xffc64343),
              argb (0xffb15c00), argb (0xff8c6c3e), argb (0xff587539), argb (0xff118c74), argb (0xff007197), argb (0xff188092),
              argb (0xff2e7de9), argb (0xff6368ed), argb (0xff30509c), argb (0xff5c6389), argb (0xff5c6ca6), argb (0xff727fb2),
              argb (0xff848cb5), argb (0xff8990b3), argb (0xffa8aecb), argb (0xffb6bbd3), argb (0xffe8e9ec), argb (0xffe1e2e5),
              argb (0xffd2d5de), argb (0xffcbcfda) } } },
        { "cupertino-dark", "Cupertino Dark", true,
            { {
              argb (0xffe8c3b0), argb (0xffff8a80), argb (0xffff375f), argb (0xff0a84ff), argb (0xffff453a), argb (0xffff6961),
              argb (0xffff9f0a), argb (0xffffd60a), argb (0xff32d74b), argb (0xff63e6e2), argb (0xff5ac8f5), argb (0xff3a9fd9),
              argb (0xff5e5ce6), argb (0xffbf5af2), argb (0xfff5f5f7), argb (0xffd1d1d6), argb (0xffaeaeb2), argb (0xff98989d),
              argb (0xff7c7c80), argb (0xff636366), argb (0xff48484a), argb (0xff3a3a3c), argb (0xff2c2c2e), argb (0xff1e1e1e),
              argb (0xff161616), argb (0xff0e0e0e) } } },
        { "cupertino-light", "Cupertino Light", false,
            { {
              argb (0xffb5715c), argb (0xffd9534f), argb (0xffff2d55), argb (0xff007aff), argb (0xffff3b30), argb (0xffd70015),
              argb (0xffff9500), argb (0xffffcc00), argb (0xff28cd41), argb (0xff00c7be), argb (0xff55bef0), argb (0xff1c7d9e),
              argb (0xff5856d6), argb (0xffaf52de), argb (0xff1d1d1f), argb (0xff434346), argb (0xff5c5c61), argb (0xff737378),
              argb (0xff86868b), argb (0xff9a9aa0), argb (0xffb4b4ba), argb (0xffc4c4c9), argb (0xfffcfcfe), argb (0xfff5f5f7),
              argb (0xffececee), argb (0xffe2e2e5) } } },
        { "redmond-dark", "Redmond Dark", true,
            { {
              argb (0xffe8b9a6), argb (0xfff1707b), argb (0xffee7acb), argb (0xff60cdff), argb (0xffff99a4), argb (0xffe74856),
              argb (0xfff7630c), argb (0xfffce100), argb (0xff6ccb5f), argb (0xff00b294), argb (0xffa6f0ff), argb (0xff00b7c3),
              argb (0xff8e8cd8), argb (0xffc78cf0), argb (0xffffffff), argb (0xffc5c5c5), argb (0xff9e9e9e), argb (0xff8b8b8b),
              argb (0xff757575), argb (0xff5d5d5d), argb (0xff454545), argb (0xff383838), argb (0xff2d2d2d), argb (0xff202020),
              argb (0xff1a1a1a), argb (0xff121212) } } },
        { "redmond-light", "Redmond Light", false,
            { {
              argb (0xffa3624f), argb (0xffc2414b), argb (0xffbf0077), argb (0xff005fb8), argb (0xffc42b1c), argb (0xffa4262c),
              argb (0xffca5010), argb (0xff9d5d00), argb (0xff0f7b0f), argb (0xff008272), argb (0xff0099bc), argb (0xff4a8fd0),
              argb (0xff7160e8), argb (0xff881798), argb (0xff1a1a1a), argb (0xff444444), argb (0xff5a5a5a), argb (0xff6f6f6f),
              argb (0xff838383), argb (0xff969696), argb (0xffb5b5b5), argb (0xffc4c4c4), argb (0xfffafafa), argb (0xfff3f3f3),
              argb (0xffebebeb), argb (0xffe1e1e1) } } },
    } };
}
