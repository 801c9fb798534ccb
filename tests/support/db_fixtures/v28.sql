-- base: v27
DELETE FROM user WHERE id = 2;
ALTER TABLE user DROP COLUMN can_set_location;
UPDATE tenant SET departments_json = '[]';
PRAGMA user_version = 28;
