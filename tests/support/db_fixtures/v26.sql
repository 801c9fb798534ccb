-- base: v20
ALTER TABLE tenant ADD COLUMN departments_json TEXT NULL;
PRAGMA user_version = 26;
