"""Regenerates every SVG under assets/art: python3 tools/art/gen_all.py [ART_DIR]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_bottles  # noqa: E402
import gen_effects  # noqa: E402
import gen_faces  # noqa: E402
import gen_icon  # noqa: E402
import gen_logo  # noqa: E402
import gen_objects  # noqa: E402
import gen_readme  # noqa: E402
import gen_themes  # noqa: E402
import gen_ui  # noqa: E402
import svgkit  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "art")
    root = os.path.normpath(root)
    gen_bottles.build(root)
    problems = gen_faces.build(root)
    gen_objects.build(root)
    gen_ui.build(root)
    gen_effects.build(root)
    gen_themes.build(root)
    gen_icon.build(root)
    gen_logo.build(root)
    gen_readme.build(root)
    for p in problems:
        print("PROBLEM:", p)
    print(f"{len(svgkit.WRITTEN)} files written under {root}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
