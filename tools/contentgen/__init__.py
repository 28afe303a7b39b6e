"""Content generator for Addon Shelf: add-ons, gallery art, UI icons, ads, locales."""
