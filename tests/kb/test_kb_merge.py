#!/usr/bin/env python3
"""scripts/kb-merge puts draft members at their place and refuses drafts it cannot place."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

MERGE = Path(__file__).resolve().parents[2] / "scripts/kb-merge"

KB = {
    "//": "comment",
    "modelos": [
        {"ref": "M-1", "nombre": "Uno", "familia_fallos": "F-1", "nombre_en": "One", "nombre_pt": "Um",
         "guia_intro": "Intro", "guia_intro_en": "Intro", "guia_intro_pt": "Intro"},
    ],
    "familias_fallos": {
        "F-1": {"nombre": "Familia F-1", "manual": "M", "display_type": "LEDs", "sai_imagen": "images/f.webp",
                "notas_instalador": [{"icono": "power"}], "nombre_en": "F-1 Family", "nombre_pt": "Família F-1"},
    },
    "media": {},
}


class KbMergeTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)
        self.kb = self.dir / "kb.json"
        self.kb.write_text(json.dumps(KB, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
        self.drafts = self.dir / "drafts"
        self.drafts.mkdir()

    def tearDown(self):
        self.tmp.cleanup()

    def draft(self, name, text):
        (self.drafts / name).write_text(text, encoding="utf-8")

    def merge(self, *extra):
        return subprocess.run([sys.executable, str(MERGE), "--kb", str(self.kb), "--drafts", str(self.drafts), *extra],
                              capture_output=True, text=True)

    def test_members_go_to_their_place_and_a_second_merge_changes_nothing(self):
        self.draft("F-1.json", json.dumps({"guia_rapida": [{"titulo": "Paso"}], "escenarios_combinados": [],
                                           "patrones_led": [{"id": "led-ac"}]}))
        self.draft("models.json", json.dumps({"M-1": {"guia_rapida": [{"titulo": "Paso"}], "guia_intro": "Nueva"}}))
        self.assertEqual(self.merge().returncode, 0)
        once = self.kb.read_text(encoding="utf-8")
        doc = json.loads(once)
        self.assertEqual(list(doc["familias_fallos"]["F-1"]), [
            "nombre", "manual", "display_type", "sai_imagen", "patrones_led", "escenarios_combinados",
            "notas_instalador", "guia_rapida", "nombre_en", "nombre_pt"])
        model = doc["modelos"][0]
        self.assertEqual(list(model), ["ref", "nombre", "familia_fallos", "nombre_en", "nombre_pt", "guia_intro",
                                       "guia_intro_en", "guia_intro_pt", "guia_rapida"])
        self.assertEqual(model["guia_intro"], "Nueva")
        self.assertIn('"nombre_pt": "Família F-1"', once, "non-ASCII stays as it is")
        self.assertEqual(self.merge().returncode, 0)
        self.assertEqual(self.kb.read_text(encoding="utf-8"), once)

    def test_out_and_only_leave_the_knowledge_base_alone(self):
        self.draft("F-1.json", json.dumps({"patrones_led": []}))
        self.draft("models.json", json.dumps({"M-1": {"guia_rapida": []}}))
        before = self.kb.read_text(encoding="utf-8")
        out = self.dir / "out.json"
        self.assertEqual(self.merge("--only", "F-1", "--out", str(out)).returncode, 0)
        self.assertEqual(self.kb.read_text(encoding="utf-8"), before)
        merged = json.loads(out.read_text(encoding="utf-8"))
        self.assertIn("patrones_led", merged["familias_fallos"]["F-1"])
        self.assertNotIn("guia_rapida", merged["modelos"][0])

    def test_drafts_it_cannot_place_fail_without_writing(self):
        cases = [
            ("F-1.json", '{"nombre": "Otra"}', "not a content member"),
            ("F-9.json", '{"patrones_led": []}', "no family 'F-9'"),
            ("models.json", '{"M-9": {"guia_rapida": []}}', "no model 'M-9'"),
            ("models.json", '{"M-1": {"nombre": "x"}}', "not a model guide member"),
            ("F-1.json", '{"patrones_led": [], "patrones_led": [1]}', "duplicate member 'patrones_led'"),
            ("F-1.json", '{"patrones_led": [', "F-1.json"),
        ]
        before = self.kb.read_text(encoding="utf-8")
        for name, text, message in cases:
            with self.subTest(name=name, text=text):
                for old in self.drafts.iterdir():
                    old.unlink()
                self.draft(name, text)
                result = self.merge()
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertEqual(self.kb.read_text(encoding="utf-8"), before)


class ShippedKnowledgeBaseTest(unittest.TestCase):
    def test_it_carries_every_draft(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = Path(tmp) / "merged.json"
            subprocess.run([sys.executable, str(MERGE), "--out", str(out)], check=True, capture_output=True)
            shipped = MERGE.parents[1] / "src/data/knowledge-base.json"
            self.assertTrue(out.read_bytes() == shipped.read_bytes(),
                            "src/data/knowledge-base.json lags behind src/data/drafts: run scripts/kb-merge")


if __name__ == "__main__":
    unittest.main()
